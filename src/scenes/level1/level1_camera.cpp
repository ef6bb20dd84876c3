/*
 * Follows the man with timed pushes, one horizontal and one vertical, each with its own timer and
 * direction in Level1. A push starts only while its axis's timer is 0, then runs on over later
 * calls even if he turns back. manWalk holds screen coordinates, so each camera step is taken off
 * his position to leave his world position unchanged.
 */
#include "scenes/level1/level1_camera.h"

#include <algorithm>

#include "core/control_block.h"
#include "scenes/level1/level1_state.h"

namespace {

constexpr int32_t kPushTime = 800;

int32_t Clamped(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t CameraMaxX() { return std::max(0, Level1Images.levelImage.width - kScreenWidth); }
int32_t CameraMaxY() { return std::max(0, Level1Images.levelImage.height - kScreenHeight); }

void UpdateCamera(int32_t elapsed) {
  Level1State& s = Level1;
  // While locked, a push under way keeps its timer and direction and goes on after the lock is
  // lifted.
  if (s.cameraLocked != 0) return;
  float& x = s.manWalk.x;
  float& y = s.manWalk.y;
  if (s.hScrollTimer == 0 && x > 672.0f) {
    s.hScrollDir = 1;
    s.hScrollTimer = kPushTime;
  }
  if (s.hScrollTimer == 0 && x < 128.0f) {
    s.hScrollDir = 2;
    s.hScrollTimer = kPushTime;
  }
  if (s.vScrollTimer == 0 && y < 64.0f && s.camY != 0) {
    s.vScrollDir = 1;
    s.vScrollTimer = kPushTime;
  }
  if (s.vScrollTimer == 0 && y > 536.0f) {
    s.vScrollDir = 2;
    s.vScrollTimer = kPushTime;
  }
  // Half a pixel per millisecond.
  const int64_t step = elapsed / 2;
  // With elapsed 16 the step is 8: camX grows by 8 and x drops by 8. Fifty such calls use up the
  // 800 ms and move the view 400 pixels, unless the range ends the push sooner.
  if (s.hScrollTimer != 0) {
    if (s.hScrollDir == 1) {
      if (s.camX + step > CameraMaxX()) {
        s.camX = CameraMaxX();
        s.hScrollTimer = 0;
      } else {
        s.camX = Clamped(s.camX + step);
        x -= static_cast<float>(step);
      }
    } else if (s.hScrollDir == 2) {
      if (s.camX - step < 0) {
        s.camX = 0;
        s.hScrollTimer = 0;
      } else {
        s.camX = Clamped(s.camX - step);
        x += static_cast<float>(step);
      }
    }
    s.hScrollTimer = Clamped(std::max<int64_t>(int64_t{s.hScrollTimer} - elapsed, 0));
  }
  if (s.vScrollTimer != 0) {
    if (s.vScrollDir == 1) {
      if (s.camY - step < 0) {
        s.camY = 0;
        s.vScrollTimer = 0;
      } else {
        s.camY = Clamped(s.camY - step);
        y += static_cast<float>(step);
      }
    } else if (s.vScrollDir == 2) {
      // At the bottom the push runs out its time without moving.
      if (s.camY + step > CameraMaxY()) {
        s.camY = CameraMaxY();
      } else {
        s.camY = Clamped(s.camY + step);
        y -= static_cast<float>(step);
      }
    }
    s.vScrollTimer = Clamped(std::max<int64_t>(int64_t{s.vScrollTimer} - elapsed, 0));
  }
}
