#include "scenes/level1/level1_arm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/blit.h"
#include "gfxlib/lines.h"
#include "scenes/level1/level1_camera.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_state.h"

const float kArmSpeed[5] = {0.00038461538f, 0.00045454546f, 0.00055555557f, 0.00071428571f, 0.001f};

namespace {

constexpr RgbColour kCentreLine = {255, 255, 255};
constexpr RgbColour kSideLine = {255, 128, 0};
constexpr double kRight = 1.5707963265;  // pi/2: the joints' rest angle, the short segments' turn
constexpr int32_t kLongSegment = 110;
constexpr int32_t kShortSegment = 50;
constexpr int32_t kKnockReach = 40;

void DrawCentred(const Image& image, int32_t x, int32_t y) {
  BlitKeyed(x - image.width / 2, y - image.height / 2, -1, -1, &image, 0, 0, 0);
}

// A segment: the white centre line and the two dotted orange sides.
void DrawSegment(int32_t x, int32_t y, int32_t x1, int32_t y1) {
  DrawLine(x, y, x1, y1, &kCentreLine);
  DrawLineDotted(x + 2, y - 2, x1 - 2, y1 + 2, &kSideLine);
  DrawLineDotted(x - 2, y + 2, x1 + 2, y1 - 2, &kSideLine);
}

bool BodyInSolid(float x, float y) {
  const int32_t left = SaturatingTrunc(x), top = SaturatingTrunc(y);
  for (int32_t row = 0; row < 45; ++row)
    if (CountWhiteRow(left, top + row, 16) != 0) return true;
  return false;
}

// The hook throws him a pixel at a time, up first, and he stops short of
// anything solid instead of being carried through floors or buried in them.
void Knock(int32_t up, int32_t side) {
  SceneSprite& man = Level1.manWalk;
  for (int32_t i = 0; i < up && !BodyInSolid(man.x, man.y - 1.0f); ++i) man.y -= 1.0f;
  const float step = side < 0 ? -1.0f : 1.0f;
  for (int32_t i = 0; i < std::abs(side) && !BodyInSolid(man.x + step, man.y); ++i) man.x += step;
}

// The man moves against the view, so he keeps his world position.
void ShiftView(int32_t by) {
  Level1.camX += by;
  Level1.manWalk.x -= static_cast<float>(by);
}

}  // namespace

void ArmOffTrigger() {
  if (Level1.armOff != 0) return;
  const float wx = static_cast<float>(Level1.camX) + Level1.manWalk.x;
  const float wy = static_cast<float>(Level1.camY) + Level1.manWalk.y;
  if (!(wx >= 318.0f && wx <= 456.0f && wy >= 226.0f && wy <= 279.0f)) return;
  for (int j = 0; j < kArmJointCount; ++j) Level1.armSaved[j] = Level1.armJoints[j].angle;
  Level1.armOffTimer = kArmOffTime;
  Level1.armOff = 1;
  Level1.maskEnabled[kMaskArmSteps] = 1;  // the steps are solid from this moment
  SendSoundCode(kCueArmOff);
  // The jump to the right stays inside the camera's range.
  Level1.armOffShift = std::clamp(CameraMaxX() - Level1.camX, 0, kArmOffView);
  ShiftView(Level1.armOffShift);
  Level1.cameraLocked = 1;
}

void StepArm(int32_t elapsed) {
  if (Level1.armOff == 0) {
    for (int j = 0; j < kArmJointCount; ++j) {
      ArmJoint& joint = Level1.armJoints[j];
      joint.angle += static_cast<float>(elapsed) * kArmSpeed[j] * joint.dir;
      if (joint.angle >= joint.max) {
        joint.dir = -1.0f;
        joint.angle = joint.max;
      } else if (joint.angle <= joint.min) {
        joint.dir = 1.0f;
        joint.angle = joint.min;
      }
    }
    return;
  }
  const int32_t t = Level1.armOffTimer;
  // Three seconds of turning from the saved angles towards pi/2, then one of holding.
  if (t > 1000)
    for (int j = 0; j < kArmJointCount; ++j)
      Level1.armJoints[j].angle =
          static_cast<float>(kRight + (Level1.armSaved[j] - kRight) * (t - 1000) * 0.0003333333333333333);
  if (t == 0) return;
  const int64_t left = int64_t{t} - elapsed;
  if (left <= 0) {
    ShiftView(-Level1.armOffShift);
    Level1.armOffShift = 0;
    Level1.armOffTimer = 0;
    Level1.cameraLocked = 0;
  } else {
    Level1.armOffTimer = static_cast<int32_t>(left);
  }
}

void DrawArm(int32_t x0, int32_t y0) {
  int32_t x = x0, y = y0;
  for (int j = 0; j < kArmJointCount; ++j) {
    DrawCentred(Level1Images.armKnob, x, y);
    const double a = Level1.armJoints[j].angle;
    const int32_t x1 = SaturatingTrunc(x + kLongSegment * std::sin(a));
    const int32_t y1 = SaturatingTrunc(y + kLongSegment * std::cos(a));
    DrawSegment(x, y, x1, y1);
    DrawCentred(Level1Images.armElbow, x1, y1);
    int32_t x2 = x1, y2 = y1 + kShortSegment;  // the last one hangs straight down
    if (j < kArmJointCount - 1) {
      x2 = SaturatingTrunc(x1 + kShortSegment * std::sin(a + kRight));
      y2 = SaturatingTrunc(y1 + kShortSegment * std::cos(a + kRight));
    }
    DrawSegment(x1, y1, x2, y2);
    x = x2;
    y = y2;
  }
  BlitKeyed(x - Level1Images.armHook.width / 2, y - 8, -1, -1, &Level1Images.armHook, 0, 0, 0);
  if (Level1.armOff != 0) return;
  const SceneSprite& man = Level1.manWalk;
  if (std::abs(int64_t{SaturatingTrunc(man.x - x)}) < kKnockReach &&
      std::abs(int64_t{SaturatingTrunc(man.y - y)}) < kKnockReach) {
    const int32_t up = NextRandom() % 12 + 10;
    const int32_t side = NextRandom() % 11 - 5;
    Knock(up, side);
  }
}
