#include "gfxlib/lines.h"

#include <gtest/gtest.h>

#include <set>

#include "gfx_test_support.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

const RgbColour kWhite{255, 255, 255};

Pixels Drawn(void (*draw)(int32_t, int32_t, int32_t, int32_t, const RgbColour*), int x0, int y0, int x1, int y1) {
  FillScreen(0);
  draw(x0, y0, x1, y1, &kWhite);
  return ChangedPixels(0);
}

std::set<std::pair<int, int>> AsSet(const Pixels& pixels) { return {pixels.begin(), pixels.end()}; }

TEST(LineOutcode, NamesTheRegionsOutsideTheScreen) {
  struct Case {
    int x, y, code;
  } cases[] = {{0, 0, 0},   {799, 599, 0}, {-1, 0, 8},    {800, 0, 4},   {0, -1, 1},
               {0, 600, 2}, {-1, -1, 9},   {800, 600, 6}, {-5, 700, 10}, {900, -3, 5}};
  for (const Case& c : cases) EXPECT_EQ(LineOutcode(c.x, c.y), c.code) << c.x << "," << c.y;
}

// Bits are handled in the order right, left, top, bottom, each from the
// point the previous one left, and the results truncate toward zero.
TEST(ClipLineToEdge, MovesThePointOntoTheNamedEdges) {
  struct Case {
    int x, y, dx, dy, code, newX, newY;
  } cases[] = {
      {-10, 5, 20, 10, 8, 0, 10},    {810, 100, -20, -7, 4, 799, 96},
      {-3, 5, 4, -10, 8, 0, -2},                                      // -2.5 truncates to -2
      {100, -20, 30, 40, 1, 115, 0}, {100, 610, 30, 40, 2, 91, 599},  // 100 + (-11) * 30 / 40 = 91.75
      {805, -5, -10, 20, 5, 802, 0},  // right first gives y = 7, then the top edge from there
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    ClipLineToEdge(&x, &y, c.dx, c.dy, c.code);
    EXPECT_EQ(x, c.newX) << c.x << "," << c.y << " code " << c.code;
    EXPECT_EQ(y, c.newY) << c.x << "," << c.y << " code " << c.code;
  }
}

TEST(ClipLine, KeepsTheVisiblePartOrAnswersNone) {
  struct Case {
    int x0, y0, x1, y1, result, cx0, cy0, cx1, cy1;
  } cases[] = {
      {-100, 300, 900, 300, 0, 0, 300, 799, 300},
      {10, 20, 30, 40, 0, 10, 20, 30, 40},
      {400, -100, 400, 1000, 0, 400, 0, 400, 599},
      {-50, 100, 850, 550, 0, 0, 125, 799, 524},
      {-5, 10, -1, 500, -1, 0, 0, 0, 0},    // both left of the screen
      {10, 600, 700, 900, -1, 0, 0, 0, 0},  // both below it
      {-10, 5, 5, -10, -1, 0, 0, 0, 0},     // passes the top-left corner outside
  };
  for (const Case& c : cases) {
    int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(x0, c.cx0);
    EXPECT_EQ(y0, c.cy0);
    EXPECT_EQ(x1, c.cx1);
    EXPECT_EQ(y1, c.cy1);
  }
}

TEST(DrawLine, TruncatesTheMinorCoordinateFromTheStart) {
  Pixels expected;
  const int rows[11] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  for (int x = 0; x <= 10; ++x) expected.emplace_back(x, rows[x]);
  EXPECT_EQ(AsSet(Drawn(DrawLine, 0, 0, 10, 5)), AsSet(expected));
  EXPECT_EQ(ScreenAt(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(Drawn(DrawLine, 7, 9, 7, 9), (Pixels{{7, 9}}));

  Pixels across = Drawn(DrawLine, -100, 300, 900, 300);
  ASSERT_EQ(across.size(), 800u);
  EXPECT_EQ(across.front(), std::make_pair(0, 300));
  EXPECT_EQ(across.back(), std::make_pair(799, 300));
  EXPECT_TRUE(Drawn(DrawLine, -5, 10, -1, 500).empty());
  EXPECT_TRUE(Drawn(DrawLine, 10, 600, 700, 900).empty());
}

// On the screen the walk always starts at the smaller major coordinate, so
// the endpoints' order does not matter; a 45-degree line is y-major.
TEST(DrawLine, SameLineEitherWay) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{3, 7, 40, 20}, {40, 3, 7, 20}, {100, 100, 100, 180}, {5, 5, 50, 50}, {790, 0, 0, 599}};
  for (const Case& c : cases) {
    Pixels forward = Drawn(DrawLine, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(forward, Drawn(DrawLine, c.x1, c.y1, c.x0, c.y0)) << c.x0 << "," << c.y0;
    int major = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(forward.size(), static_cast<size_t>(major + 1));
  }
}

TEST(DrawLineDotted, SetsTheEvenPixelsOfTheSolidLine) {
  EXPECT_EQ(Drawn(DrawLineDotted, 0, 0, 9, 0), (Pixels{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}));
  EXPECT_EQ(Drawn(DrawLineDotted, 0, 0, 10, 0), (Pixels{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}}));
  // From (40, 20) back to (3, 7): the dots start at x = 3 and fall on the solid line.
  std::set<std::pair<int, int>> solid = AsSet(Drawn(DrawLine, 40, 20, 3, 7));
  Pixels dots = Drawn(DrawLineDotted, 40, 20, 3, 7);
  ASSERT_EQ(dots.size(), 19u);
  for (auto [x, y] : dots) {
    EXPECT_TRUE(solid.count({x, y})) << x << "," << y;
    EXPECT_EQ((x - 3) % 2, 0) << x;
  }
  // The pattern starts at the clipped end: column 0.
  Pixels clipped = Drawn(DrawLineDotted, -3, 50, 10, 50);
  EXPECT_EQ(clipped.front(), std::make_pair(0, 50));
  EXPECT_EQ(clipped.size(), 6u);
}

class BlendLineTest : public ::testing::Test {
 protected:
  void SetUp() override { InitRowOffsets(); }
  ScopedColourTable table_{TestColourTable()};
};

// Weight k of the line colour plus weight 127 - k of the picture, each byte
// wrapping; the picture's top byte survives. Both walking directions.
TEST_F(BlendLineTest, MixesTheColourIntoThePicture) {
  const RgbColour colour{200, 100, 50};
  const uint32_t picture = 0xAB102030;
  struct Case {
    int x0, y0, x1, y1;
    uint8_t intensity;
    bool dotted;
    size_t count;
  } cases[] = {{10, 10, 60, 20, 16, false, 51},
               {10, 10, 20, 90, 32, false, 81},
               {10, 10, 60, 20, 0, true, 26},
               {5, 300, 5, 310, 127, true, 6}};
  for (const Case& c : cases) {
    FillScreen(picture);
    if (c.dotted)
      DrawLineBlendDotted(c.x0, c.y0, c.x1, c.y1, &colour, c.intensity);
    else
      DrawLineBlend(c.x0, c.y0, c.x1, c.y1, &colour, c.intensity);
    Pixels changed = ChangedPixels(picture);
    EXPECT_EQ(changed.size(), c.count);
    int k = c.intensity;
    uint32_t expected =
        0xAB000000u | uint32_t{Blend(k, 0x10, 200)} << 16 | uint32_t{Blend(k, 0x20, 100)} << 8 | Blend(k, 0x30, 50);
    for (auto [x, y] : changed) ASSERT_EQ(ScreenAt(x, y), expected) << x << "," << y;
  }
  // Intensity 0 worked by hand: T[127][0x30] + T[0][50] = (381 + 336) + 350 = 1067 -> 0x2B.
  FillScreen(picture);
  DrawLineBlend(0, 0, 0, 0, &colour, 0);
  EXPECT_EQ(ScreenAt(0, 0) & 0xFF, 0x2Bu);
}

// A weight past 127 would index a row before the table; it is held at 127.
TEST_F(BlendLineTest, WeightsPast127AreHeldAt127) {
  const RgbColour colour{9, 8, 7};
  FillScreen(0x00405060);
  DrawLineBlend(0, 0, 0, 0, &colour, 127);
  uint32_t at127 = ScreenAt(0, 0);
  FillScreen(0x00405060);
  DrawLineBlend(0, 0, 0, 0, &colour, 255);
  EXPECT_EQ(ScreenAt(0, 0), at127);
}

}  // namespace
