/*
 * Runs the screens from one slot each in the level's record. The update moves each slot's window,
 * counts its timer down and refills the slot once the timer is 0, adding up the noise of nearby
 * static on the way. Drawing changes no slot, but its static takes numbers from the same random
 * source as the update, so the frames drawn affect later picks.
 */
#include "scenes/level1/level1_screens.h"

#include <cmath>

#include "core/cue_sink.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/blit.h"
#include "scenes/level1/level1_cue_sounds.h"

namespace {

constexpr double kNoiseRadius = 600.0;
constexpr int32_t kPanStart = 120;  // the pan starts 0..119 pixels into its range

// One pan velocity factor, +-(128..382) / 255: the sign from one draw, the size from the next.
float PanVelocity() {
  // Two statements fix the order of the two draws, which a single expression would leave open.
  const int sign = NextRandom() % 2 == 1 ? 1 : -1;
  return static_cast<float>(sign * (NextRandom() % 255 + 128) * 0.003921568859368563);
}

bool ShownElsewhere(const Level1State& s, int32_t slot, int32_t picture) {
  for (int32_t other = 0; other < kScreenCount; ++other)
    if (other != slot && s.screens[other].picture == picture) return true;
  return false;
}

void ChangePicture(Level1State& s, int32_t i) {
  ScreenSlot& slot = s.screens[i];
  const int32_t old = slot.picture;
  int32_t picture = 0;
  // Ends because at most three of the five pictures are barred: the old one and those on the other
  // two screens.
  do picture = NextRandom() % kScreenPictureCount;
  while (picture == old || ShownElsewhere(s, i, picture));
  slot.picture = picture;
  slot.x = static_cast<float>(NextRandom() % kPanStart + 260);
  slot.y = static_cast<float>(NextRandom() % kPanStart + 180);
  slot.vx = PanVelocity();
  slot.vy = PanVelocity();
  slot.timer = NextRandom() % 3000 + 1000;
}

}  // namespace

void StepScreens(int32_t elapsed) {
  Level1State& s = Level1;
  const float wx = static_cast<float>(s.camX) + s.manWalk.x;
  const float wy = static_cast<float>(s.camY) + s.manWalk.y;
  double noise = 0.0;
  for (int32_t i = 0; i < kScreenCount; ++i) {
    ScreenSlot& slot = s.screens[i];
    if (slot.timer != 0) {
      if (slot.timer < kStaticTime) {
        const double dx = SaturatingTrunc(wx - static_cast<float>(ScreenCentreX(i)));
        const double dy = SaturatingTrunc(wy - static_cast<float>(kScreenCentreY));
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        // Falls in a straight line from a third at the centre to 0 at 600 pixels: 300 away adds
        // 0.5 / 3, about 0.17.
        if (d >= 0 && d <= kNoiseRadius) noise += (d * -0.0016666667f + 1.0f) * 0.33333334f;
      }
      slot.x += static_cast<float>(elapsed) * slot.vx * -0.025f;
      slot.y += static_cast<float>(elapsed) * slot.vy * -0.025f;
      // Held at exactly 0 when elapsed overshoots, because the change below tests for equality. A
      // fresh slot also starts at 0 and so gets its first picture in the first step.
      slot.timer = slot.timer > elapsed ? slot.timer - elapsed : 0;
    }
    if (slot.timer == 0) ChangePicture(s, i);
  }
  SendSoundCue(kNoiseCue, static_cast<float>(noise));
}

void DrawScreens() {
  const Level1State& s = Level1;
  for (int32_t i = 0; i < kScreenCount; ++i) {
    const ScreenSlot& slot = s.screens[i];
    const int32_t x = ScreenWorldX(i) - s.camX;
    const int32_t y = kScreenWorldY - s.camY;
    if (slot.timer > kStaticTime) {
      BlitCopy(x, y, kScreenSlotWidth, kScreenSlotHeight, &Level1Images.screenPictures[slot.picture],
               SaturatingTrunc(slot.x), SaturatingTrunc(slot.y));
    } else {
      // Static that jumps every frame.
      BlitCopy(x, y, kScreenSlotWidth, kScreenSlotHeight, &Level1Images.screenNoise, 0, NextRandom() % 110);
    }
  }
}
