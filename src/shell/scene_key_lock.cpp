/*
 * Decides whether the scene keys may act, from a lock flag and a table of the keys now held.
 * ArmSceneKeyLock turns the settings into the flag and a list of key codes, and clears the table.
 * NoteKeyHeld keeps the table current, and SceneKeysAllowed compares the list with it when asked,
 * so the order in which the keys went down does not matter.
 */
#include "shell/scene_key_lock.h"

#include <array>
#include <vector>

#include "core/control_block.h"
#include "core/settings.h"

namespace {

const char* const kLockNames[] = {"auto", "on", "off", nullptr};
enum LockChoice { kLockAuto = 0, kLockOn = 1, kLockOff = 2 };

int32_t gLockChoice = kLockAuto;
std::string gUnlockSetting = "Left Ctrl+Left Alt";

bool gLocked = false;
std::vector<uint8_t> gUnlockKeys;
std::array<bool, 256> gHeld{};

}  // namespace

bool ArmSceneKeyLock(int32_t controlMode, KeyNameReader readName, std::string* error) {
  gUnlockKeys.clear();
  gHeld.fill(false);
  size_t start = 0;
  // The <= lets an empty last piece be seen: "F1+" gives "F1" and then "", which is refused. A
  // start of size + 1 ends the loop.
  while (start <= gUnlockSetting.size()) {
    size_t plus = gUnlockSetting.find('+', start);
    std::string name = gUnlockSetting.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    start = plus == std::string::npos ? gUnlockSetting.size() + 1 : plus + 1;
    uint32_t code = 0;
    if (name.empty() || !readName(name, &code)) {
      *error =
          "setting 'unlock-keys' names no key '" + name + "' (keys by name joined with '+', as 'Left Ctrl+Left Alt')";
      return false;
    }
    // Cut to 8 bits exactly as NoteKeyHeld cuts its codes, so both index the same 256 entries.
    gUnlockKeys.push_back(static_cast<uint8_t>(code));
  }
  gLocked = gLockChoice == kLockOn || (gLockChoice == kLockAuto && controlMode == kControlInstallation);
  return true;
}

void SetSceneKeyLock(bool locked) { gLocked = locked; }

bool SceneKeysLocked() { return gLocked; }

void NoteKeyHeld(uint32_t keyCode, bool down) { gHeld[static_cast<uint8_t>(keyCode)] = down; }

bool SceneKeysAllowed() {
  if (!gLocked) return true;
  for (uint8_t key : gUnlockKeys)
    if (!gHeld[key]) return false;
  // With no keys listed, as before arming, a locked keyboard stays locked.
  return !gUnlockKeys.empty();
}

void RegisterSceneKeyLockSettings() {
  static const Setting settings[] = {
      {"lock-keys", SettingType::kChoice, &gLockChoice, "",
       "0, 1, 2 and Escape work only while the --unlock-keys combination is held, so a visitor at the keyboard "
       "cannot end the show; 'auto' locks them in installation mode",
       0, 0, kLockNames, "on"},
      {"unlock-keys", SettingType::kText, &gUnlockSetting, "KEYS",
       "the keys to hold for 0, 1, 2 and Escape while they are locked, by their names joined with '+'"},
  };
  RegisterSettings("Keys", settings);
}
