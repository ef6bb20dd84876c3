// The machines of the building: two elevators, two switches with the rope
// and the hatch, the key and the scrap heap, the apple, the escalators and
// the rocket. Each is a small state machine stepped by the world update.
#pragma once

#include <cstdint>

// Cue codes of "singlesound".
constexpr int32_t kCueSwitch1 = 69;
constexpr int32_t kCueSwitch2 = 70;
constexpr int32_t kCueCaveDoors = 71;
constexpr int32_t kCueKey = 72;
constexpr int32_t kCueScrapFalls = 73;
constexpr int32_t kCueApple = 74;
constexpr int32_t kCueRocket = 75;

constexpr int32_t kElevatorRide = 10500;
// A lift's platform: its first solid row in the lift's frame (the rows above
// are the railing, free in its mask).
constexpr int32_t kElevatorFloorRow = 9;
constexpr int32_t kHatchSlide = 6000;
constexpr int32_t kScrapDrop = 1000;
constexpr int32_t kLaunchTime = 6000;

// The machines' start positions (world pixels).
struct SpriteStart {
  int32_t x, y;
};
constexpr SpriteStart kElevator1Start = {600, 1225};
constexpr SpriteStart kElevator2Start = {275, 960};
constexpr SpriteStart kSwitch1Start = {796, 1377};
constexpr SpriteStart kRopeStart = {1445, 1084};
constexpr SpriteStart kHatchStart = {1997, 969};
constexpr SpriteStart kSwitch2Start = {1907, 523};
constexpr SpriteStart kKeyStart = {1990, 1447};
constexpr SpriteStart kScrapStart = {1102, 228};
constexpr SpriteStart kArmStepsStart = {545, 150};
constexpr SpriteStart kAppleStart = {1592, 1347};

// The resting places after the slide and the drop.
int32_t HatchX(int32_t timeLeft);
float ScrapY(int32_t timeLeft);

void StepElevator1(int32_t elapsed);
void StepElevator2(int32_t elapsed);
void StepHatch(int32_t elapsed);
void StepSwitch1();
void StepSwitch2();
void StepKey();
void StepScrap(int32_t elapsed);
void StepEscalatorPush();
void StepRocket(int32_t elapsed);
void StepApple();
// "rumble" 0 whenever the man is off the first elevator.
void ReleaseRumble();

void DrawEscalators();
void DrawRocketFire();

// True when the man's walking rectangle, moved into the world, overlaps the sprite's frame.
struct SceneSprite;
bool ManTouches(const SceneSprite& sprite);
