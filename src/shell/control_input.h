// Turning keys, the mouse and the joystick into the player position.
#pragma once

#include <cstdint>

// Key codes as the game compares them (their low byte).
enum KeyCode : uint32_t {
  kKeyEscape = 27,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKey0 = 0x30,
  kKey1 = 0x31,
  kKey2 = 0x32,
  kKeyA = 0x41,
  kKeyO = 0x4F,
  kKeyP = 0x50,
  kKeyQ = 0x51,
  kKeySpace = 0x20,
  kKeyReturn = 0x0D,
};

void HandleKeyDown(uint32_t keyCode);
void HandleKeyUp(uint32_t keyCode);
// First in the timed update, before the scene's Update: glides the position
// while arrow keys are held.
void RunKeyTimers(int32_t elapsed);
// The pointer's position in the logical 800 x 600 frame (mouse mode).
void MapMousePosition(uint32_t x, uint32_t y);
// Once per pass in joystick modes; readOk false when no joystick could be read.
void SampleJoystick(bool readOk, uint32_t x, uint32_t y);
