/*
 * Turns key, mouse and joystick input into PlayerPosition, with 128 as the centre of each axis for
 * keys. In keyboard mode a press only starts a countdown in Control.keyTimers; RunKeyTimers then
 * moves the position each time it runs, and the release recentres the axis. Mouse and joystick
 * readings are scaled straight to a position instead. Key events also set Control.inputEvent and
 * can request a scene or quit.
 */
#include "shell/control_input.h"

#include <cstdint>

#include "core/control_block.h"
#include "shell/scene_key_lock.h"

namespace {

// Indexes into Control.keyTimers. RunKeyTimers goes through them in this order, so with both keys
// of an axis held, down wins over up and right over left.
enum Axis { kTimerUp = 0, kTimerDown = 1, kTimerLeft = 2, kTimerRight = 3, kNoTimer = -1 };

int TimerForKey(uint8_t c) {
  switch (c) {
    case kKeyUp:
    case kKeyQ:
      return kTimerUp;
    case kKeyDown:
    case kKeyA:
      return kTimerDown;
    case kKeyLeft:
    case kKeyO:
      return kTimerLeft;
    case kKeyRight:
    case kKeyP:
      return kTimerRight;
    default:
      return kNoTimer;
  }
}

}  // namespace

void HandleKeyDown(uint32_t keyCode) {
  uint8_t c = static_cast<uint8_t>(keyCode);
  // Auto-repeat sends the same code again; it must not count as another key held.
  if (c != lastKeyCode) ++Control.keysDown;
  lastKeyCode = c;
  NoteKeyHeld(keyCode, true);
  // Locked, the scene keys are keys like any other: they leave the intro.
  const bool sceneKeys = SceneKeysAllowed();
  if (keyCode == kKeyEscape && sceneKeys) Control.quitRequested = 1;
  if (!sceneKeys && (c == kKey0 || c == kKey1 || c == kKey2)) {
    Control.inputEvent = kInputKeyDown;
  } else if (c == kKey1) {
    Control.inputEvent = kInputKeyDown;
    RequestScene(kSceneLevel1);
  } else if (c == kKey2) {
    Control.inputEvent = kInputKeyDown;
    RequestScene(kSceneLevel2);
  } else if (c == kKey0) {
    RequestScene(kSceneIntro);
    Control.inputEvent = kInputNone;
  } else {
    Control.inputEvent = kInputKeyDown;
  }
  if (Control.controlMode != kControlKeyboard) return;
  int timer = TimerForKey(c);
  // A timer is -1 when idle, positive while gliding and 0 once at the edge. Starting only from -1
  // keeps auto-repeat from restarting the glide.
  if (timer == kNoTimer || Control.keyTimers[timer] != -1) return;
  if (timer == kTimerUp || timer == kTimerDown)
    Control.keyTimers[timer] = 1000;
  else
    Control.keyTimers[timer] = Control.sceneId == kSceneLevel1 ? 750 : 1500;
}

void HandleKeyUp(uint32_t keyCode) {
  uint8_t c = static_cast<uint8_t>(keyCode);
  if (Control.keysDown > 0) --Control.keysDown;
  NoteKeyHeld(keyCode, false);
  Control.inputEvent = kInputKeyUp;
  if (Control.controlMode != kControlKeyboard) return;
  int timer = TimerForKey(c);
  if (timer == kTimerUp || timer == kTimerDown) {
    PlayerPosition.y = 128.0f;
    Control.keyTimers[timer] = -1;
  } else if (timer == kTimerLeft || timer == kTimerRight) {
    PlayerPosition.x = 128.0f;
    Control.keyTimers[timer] = -1;
  }
}

void RunKeyTimers(int32_t elapsed) {
  bool level1 = Control.sceneId == kSceneLevel1;
  for (int index = 0; index < 4; ++index) {
    int32_t t = Control.keyTimers[index];
    if (t > 0) {
      // In 64 bits: a stall's elapsed time may be near the int32 limits either way.
      int64_t left = int64_t{t} - elapsed;
      t = left < 0 ? 0 : (left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left));
      Control.keyTimers[index] = t;
      // Progress in 256ths of a 2000 ms glide: t = 1500 gives 64, so left starts at 128 - 32 = 96;
      // t = 0 gives 256, which puts left at 0.
      int64_t d = (512000 - int64_t{256} * t) / 2000;
      switch (index) {
        case kTimerUp:
          PlayerPosition.y = static_cast<float>(level1 ? 64 : 128 - ((80 * d) >> 8));
          break;
        case kTimerDown:
          PlayerPosition.y = static_cast<float>(level1 ? 192 : 128 + ((80 * d) >> 8));
          break;
        case kTimerLeft:
          PlayerPosition.x = static_cast<float>(128 - ((128 * d) >> 8));
          break;
        case kTimerRight:
          PlayerPosition.x = static_cast<float>(128 + ((127 * d) >> 8));
          break;
      }
    } else if (t == 0) {
      // The glide has run out but the key is still held: the edge is written again on each run
      // until HandleKeyUp sets the timer back to -1.
      switch (index) {
        case kTimerUp:
          PlayerPosition.y = 48.0f;
          break;
        case kTimerDown:
          PlayerPosition.y = 208.0f;
          break;
        case kTimerLeft:
          PlayerPosition.x = 0.0f;
          break;
        case kTimerRight:
          PlayerPosition.x = 255.0f;
          break;
      }
    }
  }
}

void MapMousePosition(uint32_t x, uint32_t y) {
  // The message carries 16-bit coordinates.
  x &= 0xFFFF;
  y &= 0xFFFF;
  // Maps 0..799 to 16..239, in whole steps: 400 gives 111 + 16 = 127. Larger coordinates are not
  // clamped.
  PlayerPosition.x = static_cast<float>((223 * x) / 799 + 16);
  PlayerPosition.y = static_cast<float>((223 * y) / 599 + 16);
}

void SampleJoystick(bool readOk, uint32_t x, uint32_t y) {
  // Held keys win over the stick: neither the position nor the input event is touched.
  if (!readOk || Control.keysDown != 0) return;
  Control.inputEvent = kInputJoystick;
  x &= 0xFFFF;
  y &= 0xFFFF;
  PlayerPosition.x = static_cast<float>((223 * x) / 65535 + 16);
  PlayerPosition.y = static_cast<float>((223 * y) / 65535 + 16);
}
