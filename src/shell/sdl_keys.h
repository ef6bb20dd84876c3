// SDL's keys in the game's key codes.
#pragma once

#include <cstdint>
#include <string>

// The game's code for an SDL key code (SDL_Keycode); every key gets one, so
// every key counts as a key press.
uint32_t KeyCodeFromSdl(int32_t sdlKey, int32_t sdlScancode);
// A key by name: Escape, 0, 1, 2, Up, Down, Left, Right, Q, A, O, P, Space,
// Return, or any name SDL knows; false when neither knows it.
bool KeyCodeFromName(const std::string& name, uint32_t* keyCode);
