#include "scenes/level1/level1_man.h"

#include <cmath>
#include <cstdlib>

#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/numeric.h"
#include "scenes/level1/level1_camera.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_state.h"

const int32_t WalkFrameTable[kWalkFrameTableSize] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};

const float JumpProfile[2][kJumpProfileSize] = {
    {1.0f, 1.0f,  0.95f, 0.925f, 0.9f, 0.875f, 0.85f, 0.825f, 0.8f, 0.75f, 0.7f, 0.65f,
     0.6f, 0.55f, 0.5f,  0.45f,  0.4f, 0.35f,  0.3f,  0.25f,  0.2f, 0.15f, 0.1f, 0.5f},
    // Entry 13 gives the apple jump its extra height.
    {1.0f, 1.0f,  0.95f, 0.925f, 0.9112f, 0.9f,  0.875f, 0.8615f, 0.85f, 0.825f, 0.8f, 0.775f, 0.75f, 7.25f,
     0.7f, 0.65f, 0.6f,  0.55f,  0.5f,    0.45f, 0.4f,   0.35f,   0.3f,  0.25f,  0.2f, 0.15f,  0.1f,  0.5f},
};

namespace {

// Displacements inside this distance of the centre do not steer.
constexpr int32_t kDeadZone = 32;
// The tracker's range is 0..255 about a centre in the same range; anything
// further out (a mouse far outside the window) is held at its edge.
constexpr int32_t kMaxOffset = 256;
constexpr float kWalkDivisor = 192.0f;
constexpr float kClimbSpeed = 0.75f;
constexpr uint32_t kFootstepGap = 250;
constexpr uint32_t kClimbCueGap = 150;

int32_t Trunc(float value) { return SaturatingTrunc(value); }

// The player's offset from the calibration centre on one axis, 0 in the dead zone.
int32_t Offset(float position, float centre) {
  if (!std::isfinite(position) || !std::isfinite(centre)) return 0;
  int32_t d = SaturatingTrunc(double{position} - centre);
  if (d > kMaxOffset) d = kMaxOffset;
  if (d < -kMaxOffset) d = -kMaxOffset;
  return (d > -kDeadZone && d < kDeadZone) ? 0 : d;
}

int32_t Remainder(int64_t dividend, int32_t divisor) { return static_cast<int32_t>(dividend % divisor); }

int32_t AbsMod(int32_t value, int32_t divisor) { return static_cast<int32_t>(std::llabs(int64_t{value}) % divisor); }

int32_t ClimbFrame(int32_t coordinate) { return 3 - (3 * AbsMod(coordinate, 24)) / 23; }

void Walk(int32_t dx) {
  SceneSprite& man = Level1.manWalk;
  const bool left = dx < 0;
  // The wall column beside his body: X - 1 on the left, X + 16 on the right.
  const float side = left ? -1.0f : 16.0f;
  if (CountWhiteColumn(Trunc(man.x + side), Trunc(man.y), 35) == 0) {
    man.x += static_cast<float>(dx) / kWalkDivisor;
    const int32_t n = CountWhiteColumn(Trunc(man.x + side), Trunc(man.y + 40.0f), 5);
    man.y -= static_cast<float>(n / 2);
  }
  const int32_t c = Trunc(man.x);
  const int32_t stride = WalkFrameTable[AbsMod(c, kWalkFrameTableSize)];
  const bool grounded = Level1.jumpStep == 0 && Level1.fallSteps == 0;
  if (left) {
    man.frame = 7 - stride;
    if (man.frame == 4) {
      if (Level1.stepCueArmed == 0 && grounded && CueDue(Level1.stepCueTime, kFootstepGap)) {
        SendSoundCode(kCueFootstep);
        Level1.stepCueTime = static_cast<int32_t>(FrameClock);
      }
      Level1.stepCueArmed = 1;
    } else {
      Level1.stepCueArmed = 0;
    }
  } else {
    man.frame = stride;
    if (man.frame == 0 && grounded) {
      if (Level1.stepCueArmed == 0) {
        if (CueDue(Level1.stepCueTime, kFootstepGap)) {
          SendSoundCode(kCueFootstep);
          Level1.stepCueTime = static_cast<int32_t>(FrameClock);
        }
        Level1.stepCueArmed = 1;
      }
    } else {
      Level1.stepCueArmed = 0;
    }
  }
  // The body stands still for a stride's 21 pixels and then moves on by 21.
  man.offsetX = Remainder(-int64_t{c}, kWalkFrameTableSize);
}

// The climbing pose after a move of 0.75 pixel; one cue per rung.
void Climb(int32_t cue, int32_t* armed) {
  SceneSprite& climb = Level1.manClimb;
  climb.x = Level1.manWalk.x;
  climb.y = Level1.manWalk.y;
  Level1.pose = kPoseClimb;
  const int32_t y = Trunc(Level1.manWalk.y);
  climb.frame = ClimbFrame(y);
  climb.offsetY = Remainder(-int64_t{y}, 24);
  if (climb.frame == 0) {
    if (*armed == 0 && CueDue(Level1.climbCueTime, kClimbCueGap)) {
      SendSoundCode(cue);
      Level1.climbCueTime = static_cast<int32_t>(FrameClock);
      *armed = 1;
    }
  } else {
    *armed = 0;
  }
}

bool OnLadder(int32_t x, float y) {
  return CountRedRow(x, Trunc(y - 22.0f), 16) != 0 || CountRedRow(x, Trunc(y + 44.0f), 16) != 0;
}

// Supported, or falling one pixel; the landing cues when support returns.
bool Support() {
  SceneSprite& man = Level1.manWalk;
  const int32_t x = Trunc(man.x), feet = Trunc(man.y + 45.0f);
  if (CountWhiteRow(x, feet, 16) == 0 && CountRedRow(x, feet, 16) == 0) {
    man.y += 1.0f;
    if (Level1.fallSteps < INT32_MAX) ++Level1.fallSteps;
    return false;
  }
  if (Level1.fallSteps != 0) {
    if (Level1.fallSteps > 4) SendSoundCode(kCueLanding);
    if (Level1.fallSteps > 128) SendPlayerValue("bang", 0);
    Level1.fallSteps = 0;
  }
  return true;
}

// Up climbs or jumps, down climbs; false when a climbing move ended the step.
bool VerticalInput(int32_t dy) {
  SceneSprite& man = Level1.manWalk;
  const int32_t x = Trunc(man.x);
  if (dy < 0) {
    if (OnLadder(x, man.y)) {
      man.y -= kClimbSpeed;
      Climb(kCueClimbUp, &Level1.climbUpCueArmed);
      return false;
    }
    if (CountWhiteRow(x, Trunc(man.y - 1.0f), 16) != 0) {
      Level1.jumpHeld = 0;
      Level1.jumpStep = 0;
    } else if (Level1.jumpHeld == 0) {
      Level1.jumpHeld = 1;
      Level1.jumpStep = 1;
      SendSoundCode(kCueJump);
    }
  } else if (dy > 0) {
    if (CountRedRow(x, Trunc(man.y + 45.0f), 16) != 0) {
      man.y += kClimbSpeed;
      Climb(kCueClimbDown, &Level1.climbDownCueArmed);
      return false;
    }
  }
  return true;
}

// Between the rungs with no input he hangs in the climbing pose of his x.
void Hang() {
  const SceneSprite& man = Level1.manWalk;
  const int32_t x = Trunc(man.x);
  if (CountRedRow(x, Trunc(man.y - 22.0f), 16) == 0 || CountRedRow(x, Trunc(man.y + 44.0f), 16) == 0) return;
  SceneSprite& climb = Level1.manClimb;
  climb.x = man.x;
  climb.y = man.y;
  Level1.pose = kPoseClimb;
  climb.frame = ClimbFrame(x);
  climb.offsetY = Remainder(-int64_t{Trunc(man.y)}, 24);
}

}  // namespace

bool CueDue(int32_t stamp, uint32_t gap) { return stamp == kNever || FrameClock - static_cast<uint32_t>(stamp) > gap; }

void InitManSprites() {
  InitSceneSprite(&Level1.manWalk, kLevel1Files[kLevel1ManWalk].name, 36, 45, 8, 0);
  InitSceneSprite(&Level1.manStand, kLevel1Files[kLevel1ManStand].name, 33, 45, 3, 0);
  InitSceneSprite(&Level1.manClimb, kLevel1Files[kLevel1ManClimb].name, 21, 60, 4, 0);
}

void ResetMan() {
  PlaceSceneSprite(&Level1.manWalk, 300, 450, 0);
  Level1.manWalk.offsetX = 0;
  Level1.manWalk.offsetY = 0;
  Level1.manWalk.frameBase = 0;
  // The first frame is drawn before the first step: every pose starts where he stands.
  PlaceSceneSprite(&Level1.manStand, 300 - 9, 450, 0);
  PlaceSceneSprite(&Level1.manClimb, 300, 450, 0);
  Level1.manClimb.offsetY = 0;
}

void StepMan() {
  const int32_t dx = Offset(PlayerPosition.x, PlayerCentre.cx);
  const int32_t dy = Offset(PlayerPosition.y, PlayerCentre.cy);
  if (dx != 0 || dy != 0)
    Level1.idleSince = 0;
  else if (Level1.idleSince == 0)
    Level1.idleSince = static_cast<int32_t>(FrameClock);
  Level1.pose = kPoseWalk;
  if (dx != 0) Walk(dx);
  // In the air up and down do nothing.
  if (Support() && !VerticalInput(dy)) return;
  Hang();
  // A new jump needs "up" to be released first.
  if (dy == 0 && Level1.jumpStep == 0) Level1.jumpHeld = 0;
}

void UpdateJump(int32_t elapsed) {
  if (Level1.jumpStep != 0) {
    const float* p = JumpProfile[Level1.appleEaten != 0 ? 1 : 0];
    SceneSprite& man = Level1.manWalk;
    if (CountWhiteRow(Trunc(man.x), Trunc(man.y - 1.0f - p[Level1.jumpStep]), 16) != 0) {
      Level1.jumpHeld = 0;
      Level1.jumpStep = 0;
    } else {
      const int32_t i = Level1.jumpStep / 2;
      man.y -= 3.0f * p[i + 1] + p[i];
      ++Level1.jumpStep;
      if (p[Level1.jumpStep / 2] == 0.0f) Level1.jumpStep = 0;
    }
  }
  UpdateCamera(elapsed);
}

void DrawMan() {
  if (Level1.manHidden != 0) return;
  const SceneSprite& man = Level1.manWalk;
  const uint32_t d = FrameClock - static_cast<uint32_t>(Level1.idleSince);
  if (Level1.idleSince != 0 && d > 4000) {
    Level1.manStand.x = man.x - 9.0f;
    Level1.manStand.y = man.y;
    Level1.pose = kPoseStand;
    if (d > 10000) {
      Level1.idleSince = static_cast<int32_t>(FrameClock);
      Level1.manStand.frame = 0;
    } else if (d > 7000 && d < 9000) {
      Level1.manStand.frame = static_cast<int32_t>((d / 150) % 2 + 1);  // the idle fidget
    } else {
      Level1.manStand.frame = 0;
    }
  }
  const SceneSprite* sprite = Level1.pose == kPoseStand   ? &Level1.manStand
                              : Level1.pose == kPoseClimb ? &Level1.manClimb
                                                          : &Level1.manWalk;
  DrawSceneSprite(sprite, 0, 0);
}
