/*
 * Keeps at most one game controller open and offers it in two ways: buttons arrive as events and
 * go out through a key callback, while the stick and d-pad are polled as a position. Both work on
 * gPad, which the hot-plug events open and close.
 */
#include "shell/sdl_gamepad.h"

#include "core/trace.h"
#include "shell/gamepad_mapping.h"

namespace {

SDL_GameController* gPad = nullptr;

// ReadGamepad polls these four as directions, so their events must not count as button presses
// too.
bool IsDpad(uint8_t button) {
  return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
         button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

}  // namespace

bool OpenFirstGamepad() {
  if (gPad != nullptr) return true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Here `i` is a device index, not the instance id that button and removal events carry.
    if (!SDL_IsGameController(i)) continue;
    gPad = SDL_GameControllerOpen(i);
    if (gPad != nullptr) {
      TraceLog("gamepad: %s", SDL_GameControllerName(gPad));
      return true;
    }
  }
  return false;
}

void CloseGamepad() {
  if (gPad != nullptr) SDL_GameControllerClose(gPad);
  gPad = nullptr;
}

SDL_JoystickID GamepadJoystickId() {
  // SDL's instance ids start at 0, so -1 matches no device's event.
  return gPad != nullptr ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gPad)) : -1;
}

bool HandleGamepadEvent(const SDL_Event& event, void (*key)(bool down, uint32_t code)) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenFirstGamepad();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (event.cdevice.which == GamepadJoystickId()) {
        CloseGamepad();
        // Another pad that is still attached takes over at once.
        OpenFirstGamepad();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Answers true even for an ignored button, so the caller does not handle it again.
      if (event.cbutton.which != GamepadJoystickId() || IsDpad(event.cbutton.button)) return true;
      key(event.type == SDL_CONTROLLERBUTTONDOWN, kKeyGamepadButton);
      return true;
    default:
      return false;
  }
}

bool ReadGamepad(uint32_t* x, uint32_t* y) {
  // On false, x and y are left unwritten.
  if (gPad == nullptr || !SDL_GameControllerGetAttached(gPad)) return false;
  GamepadState pad;
  pad.stickX = SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_LEFTX);
  pad.stickY = SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_LEFTY);
  pad.up = SDL_GameControllerGetButton(gPad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
  pad.down = SDL_GameControllerGetButton(gPad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
  pad.left = SDL_GameControllerGetButton(gPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
  pad.right = SDL_GameControllerGetButton(gPad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
  GamepadPosition(pad, x, y);
  return true;
}
