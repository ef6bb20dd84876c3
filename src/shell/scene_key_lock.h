// The scene keys under lock: in an exhibition a visitor at the keyboard must
// not end the show or jump between scenes, so 0, 1, 2 and Escape do their
// work only while the technician's key combination is held. Any other key,
// and those keys without the combination, still count as a key press.
#pragma once

#include <cstdint>
#include <string>

// Reads a key's name ("Left Ctrl", "f12") into the game's key code.
using KeyNameReader = bool (*)(const std::string& name, uint32_t* keyCode);

// Sets the lock from `--lock-keys` and `--unlock-keys` for the control mode
// in force (auto: locked in installation mode); false with a reason when the
// combination names a key there is none of.
bool ArmSceneKeyLock(int32_t controlMode, KeyNameReader readName, std::string* error);
void SetSceneKeyLock(bool locked);
bool SceneKeysLocked();

// Every key down and up, as the shell takes them.
void NoteKeyHeld(uint32_t keyCode, bool down);
// True when 0, 1, 2 and Escape may do their work now.
bool SceneKeysAllowed();

// Registers `--lock-keys` and `--unlock-keys`.
void RegisterSceneKeyLockSettings();
