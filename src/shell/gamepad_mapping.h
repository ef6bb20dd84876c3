// A gamepad as the game's joystick 0: the left stick steers, the d-pad
// pushes to the edge of the tracked area, and every other button is a key.
#pragma once

#include <cstdint>

// Every gamepad button is this key (and no scene key): it leaves the intro.
constexpr uint32_t kKeyGamepadButton = 0xF0;

struct GamepadState {
  int16_t stickX = 0;  // SDL's -32768..32767
  int16_t stickY = 0;
  bool up = false, down = false, left = false, right = false;  // the d-pad
};

// The joystick reading on the game's scale 0..65535, 32768 at rest. A held
// d-pad direction wins over the stick on its axis (both ways held: the
// centre), as a key wins over a tilt.
void GamepadPosition(const GamepadState& pad, uint32_t* x, uint32_t* y);
