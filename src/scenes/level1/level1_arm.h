// The crane arm: five joints swinging between their limits, a hook that
// knocks the man aside, and the switch-off in the box below it.
#pragma once

#include <cstdint>

constexpr int32_t kCueArmOff = 76;
constexpr int32_t kArmOffTime = 4000;
// How far the view jumps to the right while the arm turns to rest.
constexpr int32_t kArmOffView = 300;

// Swing speed of each joint, radians per ms.
extern const float kArmSpeed[5];

// In the world's update, after the machines: the switch-off when he reaches the box.
void ArmOffTrigger();
// Last in the world's update: the swing, or the turn to rest after the switch-off.
void StepArm(int32_t elapsed);
// Draws the arm from its fixed point (screen pixels) and lets the hook knock the man.
void DrawArm(int32_t x0, int32_t y0);
