// Switches, rope and hatch, the key and the scrap heap, the apple and the
// escalators.
#include "scenes/level1/level1_machines.h"

#include <algorithm>
#include <cmath>

#include "core/control_block.h"
#include "gfxlib/blit.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_state.h"

namespace {

int32_t CountDown(int32_t t, int32_t elapsed) {
  return static_cast<int32_t>(std::max<int64_t>(int64_t{t} - elapsed, 0));
}

// The escalator bands: screen row, and the period over which the source x
// runs from 0 to `travel` before jumping back.
struct Band {
  int32_t worldY;
  uint32_t period;
  uint32_t travel;
};
constexpr Band kBands[kEscalatorCount] = {{883, 1000, 15}, {890, 12000, 354}, {912, 2000, 50}};
constexpr int32_t kBandX = 407;
constexpr int32_t kBandWidth = 614;

}  // namespace

bool ManTouches(const SceneSprite& sprite) {
  return SpritesOverlap(&sprite, &Level1.manWalk, static_cast<float>(Level1.camX), static_cast<float>(Level1.camY)) !=
         0;
}

int32_t HatchX(int32_t timeLeft) { return (216000 - 36 * timeLeft) / kHatchSlide + kHatchStart.x; }

float ScrapY(int32_t timeLeft) {
  return static_cast<float>(std::sin((1000 - timeLeft) * 0.001 * 3.141592653 * 0.5 + 1.5707963265) * (-500) + 728);
}

void StepSwitch1() {
  if (Level1.switch1On != 0 || !ManTouches(Level1.switch1)) return;
  Level1.switch1On = 1;
  Level1.switch1.frame = 1;
  Level1.maskEnabled[kMaskRope] = 1;  // the rope comes down and can be climbed
  SendSoundCode(kCueSwitch1);
}

void StepSwitch2() {
  if (Level1.switch2On != 0 || !ManTouches(Level1.switch2)) return;
  Level1.hatchTimer = kHatchSlide;
  Level1.switch2On = 1;
  Level1.switch2.frame = 1;
  SendSoundCode(kCueSwitch2);
  SendSoundCode(kCueCaveDoors);
}

// Whole pixels to the right over six seconds; however long the last update,
// the hatch ends fully open.
void StepHatch(int32_t elapsed) {
  if (Level1.hatchTimer == 0) return;
  const int32_t t = Level1.hatchTimer;
  Level1.hatchTimer = CountDown(t, elapsed);
  Level1.hatch.x = static_cast<float>(HatchX(Level1.hatchTimer == 0 ? 0 : t));
}

void StepKey() {
  if (Level1.keyTaken != 0) return;
  Level1.key.frame = FrameClock % 500 >= 250 ? 1 : 0;
  if (!ManTouches(Level1.key)) return;
  Level1.keyTaken = 1;
  Level1.scrapTimer = kScrapDrop;
  SendSoundCode(kCueKey);
  SendSoundCode(kCueScrapFalls);
}

// Slow at first, fastest at the end; a stall does not leave it hanging.
void StepScrap(int32_t elapsed) {
  if (Level1.scrapTimer == 0) return;
  const int32_t t = Level1.scrapTimer;
  Level1.scrapTimer = CountDown(t, elapsed);
  Level1.scrap.y = ScrapY(Level1.scrapTimer == 0 ? 0 : t);
}

// The lower band drags him left, a fixed amount per update.
void StepEscalatorPush() {
  const float wx = static_cast<float>(Level1.camX) + Level1.manWalk.x;
  const float wy = static_cast<float>(Level1.camY) + Level1.manWalk.y;
  if (wx >= 398.0f && wx <= 1012.0f && wy >= 838.0f && wy <= 844.0f) Level1.manWalk.x -= 0.25f;
}

void StepApple() {
  if (Level1.appleEaten != 0 || !ManTouches(Level1.apple)) return;
  Level1.appleEaten = 1;
  SendSoundCode(kCueApple);
}

void DrawEscalators() {
  for (int b = 0; b < kEscalatorCount; ++b) {
    const Band& band = kBands[b];
    const auto sx = static_cast<int32_t>((FrameClock % band.period) * band.travel / (band.period - 1));
    BlitKeyed(kBandX - Level1.camX, band.worldY - Level1.camY, kBandWidth, -1, &Level1Images.escalators[b], sx, 0, 0);
  }
}
