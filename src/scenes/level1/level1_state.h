// Level 1's state record and its pictures. Level1Start gives the run's part
// its start values; the rest holds across restarts.
#pragma once

#include <cstdint>

#include "core/image.h"
#include "scenes/level1/level1_sprites.h"

constexpr int kArmJointCount = 5;
constexpr int kScreenCount = 3;
constexpr int kScreenPictureCount = 5;
constexpr int kEscalatorCount = 3;
constexpr int32_t kTrailCapacity = 50000;
constexpr int32_t kScopeWidth = 160;
constexpr int32_t kScopeHeight = 140;

// Poses of the man.
enum ManPose : int32_t { kPoseStand = 0, kPoseWalk = 1, kPoseClimb = 2 };

// A cue time stamp that has never been set.
constexpr int32_t kNever = -1;

struct ArmJoint {
  float angle;  // radians; 0 points straight down, pi/2 to the right
  float dir;    // +1 or -1
  float min;
  float max;
};

struct ScreenSlot {
  float x = 0.0f;  // top-left of the visible part inside the picture
  float y = 0.0f;
  float vx = 0.0f;  // pan velocity factors
  float vy = 0.0f;
  int32_t timer = 0;    // ms until the next change
  int32_t picture = 0;  // 0..4
};

struct TrailPoint {
  int32_t x;  // world pixels
  int32_t y;
};

// The joints as the arm hangs at program start.
inline constexpr ArmJoint kArmStartJoints[kArmJointCount] = {
    {0.0f, 1.0f, 0.7853982f, 2.3561945f},        {1.5707964f, -1.0f, 0.0f, 1.5707964f},
    {0.0f, 1.0f, -0.7853982f, 2.3561945f},       {0.7853982f, -1.0f, 0.0f, 1.5707964f},
    {1.5707964f, 1.0f, -0.7853982f, 2.3561945f},
};

// The rope waits for the first switch, the steps for the arm's switch-off.
inline constexpr int32_t kMaskEnabledStart[kMovingMaskCount] = {1, 0, 1, 1, 1, 0};

// What every start of the level gives its start value: one assignment of a
// fresh record resets it all, so a field added here cannot be forgotten.
// Only the camera's height and the start time are not known beforehand.
struct Level1Run {
  // camera: the world position of the screen's top-left pixel
  int32_t camX = 0;
  int32_t camY = 0;
  int32_t hScrollTimer = 0;
  int32_t vScrollTimer = 0;
  int32_t hScrollDir = 0;  // 1 pushes right, 2 left
  int32_t vScrollDir = 0;  // 1 pushes up, 2 down
  int32_t cameraLocked = 0;

  // the man (his position is manWalk's, below)
  int32_t pose = kPoseStand;
  int32_t jumpHeld = 0;
  int32_t jumpStep = 0;   // 0: not jumping
  int32_t idleSince = 0;  // frame clock when the player became centred, 0 while steering
  int32_t fallSteps = 0;
  int32_t manHidden = 0;

  // machines
  int32_t elevator1Active = 0;
  int32_t elevator2Active = 0;
  int32_t elevator1Timer = 0;
  int32_t elevator2Timer = 0;
  int32_t switch1On = 0;
  int32_t switch2On = 0;
  int32_t hatchTimer = 0;
  int32_t keyTaken = 0;
  int32_t scrapTimer = 0;
  int32_t appleEaten = 0;
  int32_t armOff = 0;
  int32_t armOffTimer = 0;
  // How far the view really jumped at the switch-off (less than 300 only in
  // a world too narrow for the whole jump); the same distance takes it back.
  int32_t armOffShift = 0;
  int32_t launchTimer = 0;
  int32_t rocketDy = 0;
  int32_t maskEnabled[kMovingMaskCount] = {kMaskEnabledStart[0], kMaskEnabledStart[1], kMaskEnabledStart[2],
                                           kMaskEnabledStart[3], kMaskEnabledStart[4], kMaskEnabledStart[5]};

  // screens, the trail's fill and the scope
  ScreenSlot screens[kScreenCount];
  int32_t trailCount = 0;  // up to kTrailCapacity
  int32_t trailWrite = 0;  // once the trail is full: the oldest point, which the next one replaces
  int32_t trailPos = 0;
  int32_t glitchLines = 0;

  // sound and scene
  int32_t inCave = 0;
  int32_t startTime = 0;
};

// The level: a run's part, and what lives across restarts. The sprites hold
// their pictures, so a start only places them; the cue stamps, the arm's
// pose, the trail's points and the scope's flip cursor carry on from the
// last run.
struct Level1State : Level1Run {
  // the man; manWalk's x and y are his position in screen pixels
  SceneSprite manWalk;
  SceneSprite manStand;
  SceneSprite manClimb;
  int32_t stepCueTime = kNever;
  int32_t climbCueTime = kNever;
  int32_t stepCueArmed = 0;
  int32_t climbDownCueArmed = 0;
  int32_t climbUpCueArmed = 0;

  // machines
  SceneSprite elevator1;
  SceneSprite elevator2;
  SceneSprite switch1;
  SceneSprite rope;
  SceneSprite hatch;
  SceneSprite switch2;
  SceneSprite key;
  SceneSprite scrap;
  SceneSprite armSteps;
  SceneSprite apple;
  ArmJoint armJoints[kArmJointCount] = {kArmStartJoints[0], kArmStartJoints[1], kArmStartJoints[2], kArmStartJoints[3],
                                        kArmStartJoints[4]};
  float armSaved[kArmJointCount] = {};

  // the trail's points and the scope
  TrailPoint trail[kTrailCapacity] = {};
  int32_t lastTrailX = -1;
  int32_t lastTrailY = -1;
  int32_t flipIndex = 0;
};

struct Level1Pictures {
  Image levelImage;  // the whole world
  Image walkMask;    // the world's collision mask, the same size
  Image escalators[kEscalatorCount];
  Image armElbow;
  Image armKnob;
  Image armHook;
  Image treeFore;
  Image windowFore;
  Image rocketBody;
  Image rocketTop;
  Image rocketFire;  // three frames of 291 x 170, one above the other
  Image screenPictures[kScreenPictureCount];
  Image screenNoise;
  Image scope;  // 160 x 140, drawn afresh every frame
};

// The one level-1 record; the trail inside it is allocated with the program.
extern Level1State Level1;
extern Level1Pictures Level1Images;
