#include "paint/paint_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every painter's colours reach the pack through this one rule, so a change to
// it changes pictures; the largest float below a half is the case level 2's
// sky meets, and light summed past any bound must stay white, not wrap to black.
TEST(PaintKit, ChannelsRoundByTheOneRuleAtEveryBoundary) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    int byte;
  };
  const Case cases[] = {
      {std::nanf(""), 0}, {-inf, 0},    {-3.0f, 0}, {0.0f, 0},      {0.49f, 0},    {std::nextafter(0.5f, 0.0f), 1},
      {0.5f, 1},          {1.49f, 1},   {1.5f, 2},  {254.49f, 254}, {254.5f, 255}, {255.0f, 255},
      {300.0f, 255},      {1e30f, 255}, {inf, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(paint::ToByte(c.value), c.byte);
  }
}

TEST(PaintKit, WordsHoldRedGreenBlueAndMixReachesBothEnds) {
  const paint::Rgb a{10, 200, 255}, b{250, 0, 37};
  EXPECT_EQ(paint::ToWord(a), 0x0AC8FFu);
  EXPECT_EQ(paint::ToWord(paint::FromWord(0x123456u)), 0x123456u);
  EXPECT_EQ(paint::ToWord(paint::Mix(a, b, 0)), paint::ToWord(a));
  EXPECT_EQ(paint::ToWord(paint::Mix(a, b, 1)), paint::ToWord(b));
  EXPECT_EQ(paint::ToWord(paint::Mix(a, b, 0.5f)), 0x826492u);
  // Each channel is held on its own: one overflowing does not spill into the next.
  EXPECT_EQ(paint::ToWord(paint::Rgb{-40, 400, 128}), 0x00FF80u);
}

}  // namespace
