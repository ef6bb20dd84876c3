// Gamepads through SDL's game-controller API (with its mapping database), so
// a current pad steers without set-up; other joysticks stay raw joysticks.
#pragma once

#include <SDL.h>

#include <cstdint>

// Opens the first attached gamepad, unless one is open; true when one is.
bool OpenFirstGamepad();
void CloseGamepad();
// Hot-plug and buttons: true when the event was the gamepad's. A button
// (d-pad aside) goes to the game as kKeyGamepadButton, down and up.
bool HandleGamepadEvent(const SDL_Event& event, void (*key)(bool down, uint32_t code));
// The open gamepad's left stick and d-pad on the scale 0..65535; false without one.
bool ReadGamepad(uint32_t* x, uint32_t* y);
// The joystick instance the gamepad is, so that it is not read twice; -1 without one.
SDL_JoystickID GamepadJoystickId();
