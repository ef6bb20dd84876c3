// An autopilot steers by the player position only, except where the game
// asks for a key (the intro): it asks the shell to press one, and the shell
// presses it through its own key path before the scene's step and lets it go
// a pass later, as a visitor's quick tap.
#pragma once

#include <cstdint>

void AutopilotPressKey(uint32_t keyCode);
// The key an autopilot asked for in this pass, once; false when none.
bool TakeAutopilotKey(uint32_t* keyCode);
