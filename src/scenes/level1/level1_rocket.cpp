// The rocket: the man climbs in, it shakes, lifts off and the level ends.
#include <algorithm>

#include "core/control_block.h"
#include "core/cue_sink.h"
#include "core/random.h"
#include "gfxlib/blit.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_machines.h"
#include "scenes/level1/level1_state.h"

namespace {
constexpr int32_t kFireWidth = 291;
constexpr int32_t kFireHeight = 170;
}  // namespace

void StepRocket(int32_t elapsed) {
  if (Level1.launchTimer == 0) {
    const float wx = static_cast<float>(Level1.camX) + Level1.manWalk.x;
    const float wy = static_cast<float>(Level1.camY) + Level1.manWalk.y;
    // The door takes him in at any height above its sill: a high jump that
    // passes the door in the air would clear the door wall into the flame
    // pit, or land him against the wall just past the door.
    if (wx >= 1871.0f && wx <= 1909.0f && wy <= 122.0f) {
      Level1.manHidden = 1;
      Level1.launchTimer = kLaunchTime;
      SendPlayerValue("launch", kLaunchTime);
      SendSoundCode(kCueRocket);
    }
  }
  if (Level1.launchTimer == 0) return;
  const int64_t n = int64_t{Level1.launchTimer} - elapsed;
  if (n < 1000) {
    Level1.rocketDy = static_cast<int32_t>(std::max<int64_t>(int64_t{Level1.rocketDy} - elapsed, INT32_MIN));
  } else if (n < 3000) {
    Level1.rocketDy = -(NextRandom() % 6);  // shaking hard
  } else if (n < 4500) {
    Level1.rocketDy = -(NextRandom() % 3);
  }
  if (n <= 0) {
    Level1.launchTimer = 0;
    RequestScene(kSceneLevel2);
    return;
  }
  Level1.launchTimer = static_cast<int32_t>(n);
}

void DrawRocketFire() {
  const int32_t left = Level1.launchTimer;
  if (left == 0) return;
  int32_t frame = 0, jump = 0;
  if (left > 3000) {
    frame = left % 50 <= 25 ? 1 : 0;  // a flicker between two frames
  } else {
    frame = (left / 25) % 3;
    if (left < 2500) jump = NextRandom() % 16;
  }
  BlitAdd(1742 - Level1.camX, Level1.rocketDy - Level1.camY + 230 + jump, kFireWidth, kFireHeight,
          &Level1Images.rocketFire, 0, kFireHeight * frame);
}
