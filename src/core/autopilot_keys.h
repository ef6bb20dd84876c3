// An autopilot steers by the player position only, except where the game
// asks for a key (the intro): it asks the shell to press one, and the shell
// presses it through its own key path before the scene's step and lets it go
// a pass later, as a visitor's quick tap.
#pragma once

#include <cstdint>

void AutopilotPressKey(uint32_t keyCode);
// The key an autopilot asked for in this pass, once; false when none.
bool TakeAutopilotKey(uint32_t* keyCode);

// The shell says so when a person's late hands stand between the autopilots
// and the game (the sloppy player): an autopilot that steers by feel then
// steers gently, as a person who knows he reacts late would.
void SetAutopilotHandsLate(bool late);
bool AutopilotHandsLate();
