// A person at the keyboard on top of an autopilot: every 150 ms of game time
// he looks at where the autopilot wants the player position and holds the
// arrow key of each direction it wants (left or right, up or down), or lets
// go; in between his keys stay as they are. The keys go through the game's
// own key path, so their timers glide the position as a visitor's do (in
// keyboard control; in the other modes the arrows move nothing).
#pragma once

#include <cstdint>

#include "core/control_block.h"

inline constexpr int32_t kKeyboardLook = 150;  // ms between two looks

void StartKeyboardHand();
// Lets go of every key he holds (a new scene, a visitor taking over).
void ReleaseKeyboardHand();
// One pass at frame clock `now`: what the autopilot wants, on the tracker's
// scale about `centre`; presses and lets go of keys when it is time to look.
void KeyboardHandPass(uint32_t now, PlayerPoint wanted, CentrePoint centre);
