// The little man: walking, climbing, falling and jumping along the masks,
// steered by the player position like a joystick.
#pragma once

#include <cstdint>

constexpr int kWalkFrameTableSize = 21;
constexpr int kJumpProfileSize = 60;

// The walking frame of each of the 21 pixels of one stride.
extern const int32_t WalkFrameTable[kWalkFrameTableSize];
// Rise per update of a jump: profile 0 before the apple, 1 after.
extern const float JumpProfile[2][kJumpProfileSize];

// Cue codes of "singlesound".
constexpr int32_t kCueFootstep = 64;
constexpr int32_t kCueClimbUp = 65;
constexpr int32_t kCueClimbDown = 66;
constexpr int32_t kCueJump = 67;
constexpr int32_t kCueLanding = 68;

void InitManSprites();
// Puts his sprites where a start has him; his pose, jump and fall were reset
// with the rest of the run by ResetLevel1World.
void ResetMan();
void StepMan();
void UpdateJump(int32_t elapsed);
void DrawMan();

// True when the frame clock has moved on more than `gap` ms since `stamp`
// (kNever counts as long ago); the clock may have wrapped since.
bool CueDue(int32_t stamp, uint32_t gap);
