// The three video screens: each pans slowly over one of five pictures, shows
// static for its last 200 ms and then changes to a picture that neither it nor
// the other two screens shows. Near a screen showing static the "noise" cue rises.
#pragma once

#include <cstdint>

#include "scenes/level1/level1_state.h"

// Screen i's top-left in the world, its size, and the centre that "noise" is measured from.
constexpr int32_t ScreenWorldX(int32_t i) { return 366 + 263 * i; }
constexpr int32_t kScreenWorldY = 644;
constexpr int32_t kScreenSlotWidth = 170;
constexpr int32_t kScreenSlotHeight = 90;
constexpr int32_t ScreenCentreX(int32_t i) { return 451 + 263 * i; }
constexpr int32_t kScreenCentreY = 689;
// A screen shows static while its timer is at or below this.
constexpr int32_t kStaticTime = 200;

// In the world's update, after the machines and the arm's switch-off and
// before the cues: timers, panning, picture changes, "noise".
void StepScreens(int32_t elapsed);
// Drawn over the rocket's body and under the arm and the man.
void DrawScreens();
