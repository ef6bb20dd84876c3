#include "gfxlib/triangles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

#include "core/random.h"
#include "gfx_test_support.h"

namespace {

const RgbColour kRed{255, 0, 0};

// For each row touched, its first and last filled column; rows must be one run.
std::map<int, std::pair<int, int>> FilledRows() {
  std::map<int, std::pair<int, int>> rows;
  for (auto [x, y] : ChangedPixels(0)) {
    auto found = rows.find(y);
    if (found == rows.end())
      rows[y] = {x, x};
    else {
      EXPECT_EQ(x, found->second.second + 1) << "gap in row " << y;
      found->second.second = x;
    }
  }
  return rows;
}

std::map<int, std::pair<int, int>> Fill(std::initializer_list<std::pair<int, int>> corners) {
  TriangleVertex v[3] = {};
  int i = 0;
  for (auto [x, y] : corners) {
    v[i].x = x;
    v[i].y = y;
    ++i;
  }
  Triangle triangle{&v[0], &v[1], &v[2]};
  FillScreen(0);
  FillTriangle(&triangle, &kRed);
  return FilledRows();
}

TEST(FillTriangle, FillsEveryRowBothEndsIncluded) {
  std::map<int, std::pair<int, int>> expected;
  for (int y = 10; y <= 20; ++y) expected[y] = {10, 30 - y};
  EXPECT_EQ(Fill({{10, 10}, {20, 10}, {10, 20}}), expected);
  EXPECT_EQ(ScreenAt(10, 10), 0x00FF0000u);
  // The corners' order changes nothing.
  EXPECT_EQ(Fill({{10, 20}, {10, 10}, {20, 10}}), expected);

  // Degenerate: one row holds the run between its extreme corners; one point.
  EXPECT_EQ(Fill({{5, 50}, {30, 50}, {17, 50}}), (std::map<int, std::pair<int, int>>{{50, {5, 30}}}));
  EXPECT_EQ(Fill({{7, 8}, {7, 8}, {7, 8}}), (std::map<int, std::pair<int, int>>{{8, {7, 7}}}));
}

TEST(FillTriangle, IsCutAtTheScreenEdges) {
  struct Case {
    const char* what;
    std::pair<int, int> a, b, c;
    size_t rows;
    int left, right;  // of the widest row
  } cases[] = {
      {"above", {10, -50}, {60, -50}, {30, -1}, 0, 0, 0},
      {"below", {10, 600}, {60, 650}, {30, 700}, 0, 0, 0},
      {"left", {-90, 10}, {-1, 10}, {-40, 80}, 0, 0, 0},
      {"past the right", {700, 100}, {1000, 100}, {700, 200}, 101, 700, 799},
      {"past the left", {-300, 100}, {100, 100}, {100, 200}, 101, 0, 100},
      {"over everything", {-5000, -5000}, {9000, -4000}, {400, 9000}, 600, 0, 799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto rows = Fill({c.a, c.b, c.c});
    ASSERT_EQ(rows.size(), c.rows);
    if (c.rows == 0) continue;
    int left = INT_MAX, right = INT_MIN;
    for (auto& [y, run] : rows) {
      left = std::min(left, run.first);
      right = std::max(right, run.second);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

// The edge walk skips the steps whose row is off the screen; the rows it
// keeps must be exactly those a step-by-step walk over every row would give.
TEST(ScanTriangleEdge, SkippingOffScreenRowsChangesNothing) {
  auto walkEveryStep = [](int x0, int y0, int x1, int y1, int32_t* rowMin, int32_t* rowMax) {
    int ax = std::abs(x0 - x1), ay = std::abs(y0 - y1);
    auto widen = [&](int row, int x) {
      if (row < 0 || row >= kScreenHeight) return;
      rowMin[row] = std::min(rowMin[row], x);
      rowMax[row] = std::max(rowMax[row], x);
    };
    if (ax > ay) {
      int step = (ay << 16) / ax * (y0 > y1 ? -1 : 1), yf = (y0 << 16) + 0x8000, x = x0;
      for (int i = 0; i <= ax; ++i, yf += step, x += x0 < x1 ? 1 : -1) widen(yf >> 16, x);
    } else {
      int step = ay ? (ax << 16) / ay * (x0 > x1 ? -1 : 1) : 0, xf = (x0 << 16) + 0x8000, y = y0;
      for (int i = 0; i <= ay; ++i, xf += step, y += y0 < y1 ? 1 : -1) widen(y, xf >> 16);
    }
  };
  SeedRandom(2024);
  for (int n = 0; n < 3000; ++n) {
    int x0 = NextRandom() % 2000 - 600, y0 = NextRandom() % 2000 - 700;
    int x1 = NextRandom() % 2000 - 600, y1 = NextRandom() % 2000 - 700;
    std::vector<int32_t> min1(kScreenHeight, 77777), max1(kScreenHeight, -77777), min2 = min1, max2 = max1;
    ScanTriangleEdge(x0, y0, x1, y1, min1.data(), max1.data());
    walkEveryStep(x0, y0, x1, y1, min2.data(), max2.data());
    ASSERT_EQ(min1, min2) << x0 << "," << y0 << " " << x1 << "," << y1;
    ASSERT_EQ(max1, max2) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
  // Ends at the far corners of the int32 range finish at once and touch every row.
  std::vector<int32_t> rowMin(kScreenHeight, 77777), rowMax(kScreenHeight, -77777);
  ScanTriangleEdge(INT_MIN, INT_MIN, INT_MAX, INT_MAX, rowMin.data(), rowMax.data());
  for (int y = 0; y < kScreenHeight; ++y) ASSERT_LE(rowMin[y], rowMax[y]) << y;
}

TEST(DrawTriangleShape, TurnsScalesAndPlacesEachGroup) {
  // A group of two triangles in blue, an empty group, then one in green.
  const TriangleShape shape[] = {0x0000FF, 2,        0, 0,        3, 0,  0, 3,  10, 10, 13, 10, 10,
                                 13,       0x123456, 0, 0x00FF00, 1, 20, 0, 23, 0,  20, 3,  -1};
  FillScreen(0);
  DrawTriangleShape(shape, 0, 0, 1.0f, 100, 200, 0.0f);
  EXPECT_EQ(ScreenAt(103, 200), 0x0000FFu);  // corner (pivot + 3, pivot) at (x + 3, y)
  EXPECT_EQ(ScreenAt(104, 200), 0u);
  EXPECT_EQ(ScreenAt(110, 213), 0x0000FFu);
  EXPECT_EQ(ScreenAt(123, 200), 0x00FF00u);  // the empty group's colour word is never used
  EXPECT_EQ(ChangedPixels(0).size(), 3u * 10u);

  // A quarter turn about the pivot (10, 10), twice the size: (13, 10) goes to (x, y + 6).
  FillScreen(0);
  const TriangleShape one[] = {0xFFFFFF, 1, 10, 10, 13, 10, 10, 13, -1};
  DrawTriangleShape(one, 10, 10, 2.0f, 300, 300, static_cast<float>(M_PI / 2));
  EXPECT_EQ(ScreenAt(300, 306), 0xFFFFFFu);
  EXPECT_EQ(ScreenAt(294, 300), 0xFFFFFFu);
  EXPECT_EQ(ScreenAt(301, 306), 0u);

  FillScreen(0);
  const TriangleShape none[] = {-1, 1, 0, 0, 5, 5, 0, 5};
  DrawTriangleShape(none, 0, 0, 1.0f, 10, 10, 0.0f);
  EXPECT_TRUE(ChangedPixels(0).empty());
}

}  // namespace
