/*
 * Drives the three level 1 screens through StepScreens and DrawScreens and compares their slots,
 * sound cues and frame pixels with values worked out by hand. The tests arrange the shared Level1
 * state before the call, since stepping and drawing both read it. The first replays the game's
 * random draws in a second generator, so a draw added, dropped or moved in the game upsets the
 * expected values after it.
 */
#include "scenes/level1/level1_screens.h"

#include <cmath>

#include "scenes/level1/level1_cue_fixture.h"

namespace {

using ScreensTest = Level1CueTest;

// The generator's own sequence, worked out apart from the game.
class Draws {
 public:
  explicit Draws(uint32_t seed) : state_(seed) {}
  // Unsigned arithmetic wraps modulo 2^32, and only bits 16 to 30 come out, so a draw is 0..32767
  // and never negative.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

TEST_F(ScreensTest, AChangeDrawsPicturePanAndTimeInThatOrder) {
  Draws draws(1234);
  // Slot 0 starts with picture 0 like the others: draw until something else.
  int picture = 0;
  do picture = draws.Next() % 5;
  while (picture == 0);
  const int x = draws.Next() % 120 + 260;
  const int y = draws.Next() % 120 + 180;
  // Each declarator finishes before the next, which keeps the four draws in order. r1 and r3 pick
  // the signs, r2 and r4 the speeds: a remainder of 127 gives 255 / 255 = 1.
  const int r1 = draws.Next(), r2 = draws.Next(), r3 = draws.Next(), r4 = draws.Next();
  const int timer = draws.Next() % 3000 + 1000;
  PlaceMan(5000, 5000);
  // The expected place and timer are the raw draws, so this step's 16 must not also be applied to
  // a slot that has just changed.
  StepScreens(16);
  const ScreenSlot& slot = Level1.screens[0];
  EXPECT_EQ(slot.picture, picture);
  EXPECT_EQ(slot.x, static_cast<float>(x));
  EXPECT_EQ(slot.y, static_cast<float>(y));
  EXPECT_FLOAT_EQ(slot.vx, (r1 % 2 == 1 ? 1 : -1) * (r2 % 255 + 128) / 255.0f);
  EXPECT_FLOAT_EQ(slot.vy, (r3 % 2 == 1 ? 1 : -1) * (r4 % 255 + 128) / 255.0f);
  EXPECT_EQ(slot.timer, timer);
}

TEST_F(ScreensTest, ThreeScreensNeverShowOnePictureAndEachChangeIsNew) {
  PlaceMan(5000, 5000);
  int changes = 0;
  for (int update = 0; update < 3000; ++update) {
    ScreenSlot before[kScreenCount];
    std::copy(Level1.screens, Level1.screens + kScreenCount, before);
    StepScreens(update % 7 == 0 ? 0 : 17 + update % 23);
    for (int i = 0; i < kScreenCount; ++i) {
      const ScreenSlot& s = Level1.screens[i];
      ASSERT_NE(s.picture, Level1.screens[(i + 1) % kScreenCount].picture) << "update " << update;
      if (s.timer > before[i].timer) {  // a timer only grows when its screen changes picture
        ++changes;
        EXPECT_NE(s.picture, before[i].picture);
        EXPECT_GE(s.timer, 1000);
        EXPECT_LE(s.timer, 3999);
        EXPECT_TRUE(s.x >= 260 && s.x <= 379 && s.y >= 180 && s.y <= 299);
        EXPECT_TRUE(std::fabs(s.vx) >= 128 / 255.0f - 1e-6f && std::fabs(s.vx) <= 382 / 255.0f + 1e-6f);
      }
      ASSERT_GE(s.picture, 0);
      ASSERT_LT(s.picture, 5);
    }
  }
  // Shows that the checks above really ran. The steps add up to about 72000, so even timers of
  // 3999 give some 17 changes a screen.
  EXPECT_GT(changes, 20);
}

TEST_F(ScreensTest, PanningFollowsTheVelocityAndTheTimerRunsDown) {
  Level1.screens[1] = {300.0f, 200.0f, 1.0f, -0.5f, 1000, 2};
  Level1.screens[0].timer = 5000;
  Level1.screens[2].timer = 5000;
  PlaceMan(5000, 5000);
  // The window moves against the sign: over a step of 40, a velocity of 1 lowers x by 1 and -0.5
  // raises y by 0.5.
  StepScreens(40);
  EXPECT_FLOAT_EQ(Level1.screens[1].x, 299.0f);
  EXPECT_FLOAT_EQ(Level1.screens[1].y, 200.5f);
  EXPECT_EQ(Level1.screens[1].timer, 960);
  StepScreens(0);
  EXPECT_EQ(Level1.screens[1].timer, 960) << "no time, no change";
}

TEST_F(ScreensTest, NoiseRisesNearScreensShowingStatic) {
  struct Case {
    const char* what;
    int32_t timers[3];
    float wx, wy;
    float noise;
  };
  // A screen in static adds up to a third, fading linearly to 0 at 600. Midway between the centres
  // 451 and 714 the distance is 131.5, and the expected 131 means it is cut to a whole number.
  const Case cases[] = {
      {"on screen 1's centre, static", {5000, 150, 5000}, 714, 689, 1.0f / 3},
      {"timer exactly 200 shows static but is silent", {5000, 200, 5000}, 714, 689, 0.0f},
      {"two screens in static add up", {150, 150, 5000}, 582.5f, 689, 2 * (1 - 131 / 600.0f) / 3},
      {"300 away: half of a third", {150, 5000, 5000}, 451, 389, 0.5f / 3},
      {"600 away: nothing", {150, 5000, 5000}, 451, 1289, 0.0f},
      {"farther still", {150, 5000, 5000}, 1800, 1289, 0.0f},
      {"near, but showing a picture", {5000, 5000, 5000}, 451, 689, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level1.camX = 100;
    Level1.camY = 300;
    for (int i = 0; i < 3; ++i) Level1.screens[i] = {300, 200, 0, 0, c.timers[i], i};
    PlaceMan(c.wx, c.wy);
    StepScreens(10);
    std::vector<Cue> cues = TakeCues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].name, "noise");
    EXPECT_NEAR(cues[0].value, c.noise, 1e-5f);
  }
}

TEST_F(ScreensTest, ScreensShowTheirPictureWindowOrJumpingStatic) {
  Level1.camX = 300;
  Level1.camY = 600;
  // 201 is the lowest timer that still shows a picture; 200 already shows static. The window's
  // corner drops the fractions of 260.9 and 180.2.
  Level1.screens[0] = {260.9f, 180.2f, 0, 0, 201, 3};
  Level1.screens[1] = {0, 0, 0, 0, 200, 0};
  Level1.screens[2] = {0, 0, 0, 0, 0, 1};
  DrawScreens();
  auto at = [](int x, int y) { return FrameBuffer[y * kScreenWidth + x]; };
  // Screen 0 at world (366, 644): screen (66, 44); picture 4's pixel (260, 180) at its corner.
  EXPECT_EQ(at(66, 44), (4u << 20) | (260u << 10) | 180u);
  EXPECT_EQ(at(66 + 169, 44 + 89), (4u << 20) | (429u << 10) | 269u);
  EXPECT_EQ(at(65, 44), 0u);
  EXPECT_EQ(at(66 + 170, 44), 0u);
  // Screens 1 and 2 show static rows from a random row 0..109.
  for (int i = 1; i < 3; ++i) {
    const int left = 366 + 263 * i - 300;
    const uint32_t top = at(left, 44);
    EXPECT_EQ(top & 0xFF0000u, 0xF00000u);
    EXPECT_LT(top & 0xFFFF, 110u);
    EXPECT_EQ(at(left + 169, 44 + 89), top + 89);
  }
}

}  // namespace
