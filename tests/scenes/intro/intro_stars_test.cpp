// The star field: starting, flying out, restarting off the screen.
#include <cmath>

#include "intro_fixture.h"
#include "scenes/intro/intro_effects.h"

namespace {

using IntroStarsTest = IntroTest;

TEST_F(IntroStarsTest, ResetStarDrawsAStartPointAndAUnitDirection) {
  FrameClock = 777;
  for (int k = 0; k < kStarCount; ++k) {
    uint32_t state = RandomState();
    ResetStar(k);
    const Star& s = Intro.starField.stars[k];
    EXPECT_GE(DrawsBetween(state, RandomState()), 2);
    EXPECT_EQ(s.x, static_cast<float>(DrawAhead(state, 1) % 784 - 392));
    EXPECT_GE(s.y, -292.0f);
    EXPECT_LE(s.y, 291.0f);
    EXPECT_FALSE(s.x == 0 && s.y == 0);
    EXPECT_NEAR(std::hypot(s.vx, s.vy), 1.0f, 1e-6f);
    EXPECT_EQ(s.birth, 777u);
  }
}

TEST_F(IntroStarsTest, TheFirstPassStartsTheFieldEvenWhenTheClockBeginsAtZero) {
  // All records are zero, as at program start; a field that were not started
  // would sit in the screen centre for ever.
  FrameClock = 0;
  uint32_t state = RandomState();
  DrawStars();
  // The limit of 4000 has to exceed the two draws per star, as the default of 64 would give -1
  // here.
  EXPECT_GE(DrawsBetween(state, RandomState(), 4000), 2 * kStarCount);
  int moving = 0;
  for (const Star& s : Intro.starField.stars) moving += s.vx != 0 || s.vy != 0;
  EXPECT_EQ(moving, kStarCount);
  // The clock was 0 too, so lastPass reads the same before and after the first pass; only the
  // started flag can tell a running field from a zeroed one.
  EXPECT_EQ(Intro.starField.lastPass, 0u);
}

TEST_F(IntroStarsTest, AGapOfMoreThanASecondRestartsEveryStar) {
  FrameClock = 5000;
  DrawStars();
  struct Case {
    uint32_t gap;
    bool restarted;
  };
  // Each gap counts from the pass before it, so the order matters: the last case finds stars born
  // 10 ms earlier. A few fresh stars are allowed without a restart, since one that leaves the
  // screen also takes the current clock as its birth.
  for (const Case& c : {Case{1000, false}, Case{1001, true}, Case{10, false}}) {
    FrameClock = Intro.starField.lastPass + c.gap;
    DrawStars();
    int fresh = 0;
    for (const Star& s : Intro.starField.stars) fresh += s.birth == FrameClock;
    if (c.restarted) {
      EXPECT_EQ(fresh, kStarCount) << "gap " << c.gap;
    } else {
      EXPECT_LT(fresh, kStarCount / 10) << "gap " << c.gap;
    }
  }
}

TEST_F(IntroStarsTest, AStarThatLeavesTheScreenStartsAfreshAndIsNotDrawn) {
  FrameClock = 100000;
  ResetAllStars();
  // A gap of zero and the started flag keep DrawStars from restarting the field, which would
  // overwrite the two stars placed by hand.
  Intro.starField.lastPass = FrameClock;
  Intro.starField.started = true;
  // Both fly right from 200 px right of the centre; at 4 s a star has gone
  // 160 px, at 5 s 250 px, past the right edge.
  Intro.starField.stars[0] = Star{200.0f, 0.0f, 1.0f, 0.0f, FrameClock - 4000};
  // Both distances fit age squared / 100,000: 5000 ms gives 250, and 200 + 250 = 450 lies beyond
  // the half width of 400.
  Intro.starField.stars[1] = Star{200.0f, 0.0f, 1.0f, 0.0f, FrameClock - 5000};
  TestPicture colours = TestPicture::Words(800, 600, Rgb(255, 255, 255));
  IntroImages.starColours = colours.image;
  FillFrame(Rgb(10, 10, 10));
  DrawStars();
  EXPECT_NE(Pixel(400 + 200 + 160, 300), Rgb(10, 10, 10)) << "star 0 drawn where it flew";
  EXPECT_EQ(Intro.starField.stars[0].birth, 100000u - 4000u);
  EXPECT_EQ(Intro.starField.stars[1].birth, FrameClock) << "star 1 left the screen and was started again";
}

TEST_F(IntroStarsTest, TheStarPictureChoosesTheRowAndTheFrameTheColumn) {
  FrameClock = 100000;
  ResetAllStars();
  Intro.starField.lastPass = FrameClock;
  Intro.starField.started = true;
  for (Star& s : Intro.starField.stars) s = Star{-390.0f, -290.0f, -1.0f, 0.0f, FrameClock};  // all at (10, 10)
  Intro.starField.stars[1] = Star{10.0f, 10.0f, 1.0f, 0.0f, FrameClock};                      // one at (410, 310)
  // One colour throughout, so it makes no difference which of the picture's pixels a star reads.
  TestPicture colours = TestPicture::Words(800, 600, Rgb(0, 200, 255));
  IntroImages.starColours = colours.image;
  FillFrame(Rgb(40, 40, 40));
  DrawStars();
  const uint32_t once = Rgb(0, table_[200 * 256 + 40], table_[255 * 256 + 40]);
  EXPECT_EQ(Pixel(410, 310), once) << "channel 0 takes row 0";
  // 799 stars on one pixel brighten it 799 times over.
  uint32_t r = 0, g = 40, b = 40;
  // Each star blends over what the one before it left, so the look-ups chain. Star 1 sits
  // elsewhere, hence one fewer.
  for (int k = 0; k < kStarCount - 1; ++k) {
    g = table_[200 * 256 + g];
    b = table_[255 * 256 + b];
  }
  EXPECT_EQ(Pixel(10, 10), Rgb(r, g, b));
}

TEST_F(IntroStarsTest, StarsFlyOnWithoutTheirColourPicture) {
  FrameClock = 100000;
  DrawStars();
  FillFrame(Rgb(10, 10, 10));
  uint32_t state = RandomState();
  // 1200 passes of 10 ms make 12 s, enough for stars to leave, while no gap comes near the second
  // that restarts the whole field.
  for (int pass = 0; pass < 1200; ++pass) {
    FrameClock += 10;
    DrawStars();
  }
  EXPECT_NE(state, RandomState()) << "stars left the screen and started again";
  for (int i = 0; i < kScreenPixels; ++i) ASSERT_EQ(FrameBuffer[i], Rgb(10, 10, 10));
}

}  // namespace
