#include "scenes/level1/level1_scope.h"

#include <algorithm>

#include "scenes/level1/level1_cue_fixture.h"

inline bool operator==(const TrailPoint& a, const TrailPoint& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const TrailPoint& p) {
  return out << "(" << p.x << "," << p.y << ")";
}

namespace {

using ScopeTest = Level1CueTest;

std::vector<TrailPoint> Trail() { return {Level1.trail, Level1.trail + Level1.trailCount}; }

void Fill(const std::vector<TrailPoint>& points) {
  std::copy(points.begin(), points.end(), Level1.trail);
  Level1.trailCount = static_cast<int32_t>(points.size());
}

TEST_F(ScopeTest, TheTrailGainsAPointOnlyWhenTheManMovesInTheWorld) {
  Level1.camX = 100;
  Level1.camY = 900;
  struct Step {
    float x, y;    // screen position
    int32_t camX;  // a camera push moves both
    const char* what;
  };
  const Step steps[] = {
      {300.0f, 450.0f, 100, "first position"},
      {300.7f, 450.2f, 100, "within the same pixel"},
      {300.9f, 450.9f, 100, "still the same pixel"},
      {301.0f, 450.0f, 100, "one to the right"},
      {301.0f, 450.0f, 100, "standing"},
      {291.0f, 450.0f, 110, "the camera pushed on: same world point"},
      {-150.0f, -1000.0f, 110, "beyond the world's top-left corner"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Level1.camX = step.camX;
    Level1.manWalk.x = step.x;
    Level1.manWalk.y = step.y;
    RecordTrail();
  }
  EXPECT_EQ(Trail(), (std::vector<TrailPoint>{{400, 1350}, {401, 1350}, {0, 0}}));
  EXPECT_EQ(Level1.lastTrailX, -150);
  EXPECT_EQ(Level1.lastTrailY, -1000);
}

TEST_F(ScopeTest, AFullTrailReplacesItsOldestPoints) {
  for (int32_t i = 0; i < kTrailCapacity; ++i) Level1.trail[i] = {i % 2048, i / 2048};
  Level1.trailCount = kTrailCapacity;
  Level1.trailWrite = 0;
  Level1.lastTrailX = -1;
  for (int32_t k = 0; k < 3; ++k) {
    Level1.manWalk.x = static_cast<float>(10 + k);
    Level1.manWalk.y = 20.0f;
    RecordTrail();
  }
  EXPECT_EQ(Level1.trailCount, kTrailCapacity);
  EXPECT_TRUE(Level1.trail[0] == (TrailPoint{10, 20}));
  EXPECT_TRUE(Level1.trail[2] == (TrailPoint{12, 20}));
  EXPECT_TRUE(Level1.trail[3] == (TrailPoint{3, 0})) << "the rest is kept";
  EXPECT_TRUE(Level1.trail[kTrailCapacity - 1] ==
              (TrailPoint{(kTrailCapacity - 1) % 2048, (kTrailCapacity - 1) / 2048}));
  // The same position again is no new point, also across the ring's seam.
  RecordTrail();
  EXPECT_TRUE(Level1.trail[3] == (TrailPoint{3, 0}));

  // The sweep that passes the write position shows the new points.
  Level1.trailPos = kTrailCapacity - 10;
  DrawScope();
  TakeCues();
  EXPECT_NE(ScopePixel(10 * 159 / 2048, 20 * 139 / 1500), 0u);
}

TEST_F(ScopeTest, AnEmptyTrailLeavesTheScopeBlackAndSilent) {
  std::fill(ImageWords(Level1Images.scope), ImageWords(Level1Images.scope) + kScopeWidth * kScopeHeight, 0x123456u);
  for (int32_t armOff : {0, 1}) {
    Level1.armOff = armOff;
    DrawScope();
    for (int32_t i = 0; i < kScopeWidth * kScopeHeight; ++i) ASSERT_EQ(ImageWords(Level1Images.scope)[i], 0u);
    EXPECT_EQ(Level1.trailPos, 0);
  }
  EXPECT_TRUE(TakeCues().empty());
}

TEST_F(ScopeTest, TheSweepPlotsAThousandPointsOldestDarkest) {
  Fill({{0, 0}, {1024, 750}, {2047, 1499}});
  DrawScope();
  // A thousand plots go round three points; the last plot of each decides.
  EXPECT_EQ(ScopePixel(0, 0), 250u << 8);      // k = 999
  EXPECT_EQ(ScopePixel(79, 69), 249u << 8);    // k = 997
  EXPECT_EQ(ScopePixel(158, 138), 249u << 8);  // k = 998
  std::vector<Cue> cues = TakeCues();
  ASSERT_EQ(cues.size(), 2000u);
  for (size_t k = 0; k < 6; k += 2) {
    const TrailPoint& p = Level1.trail[(k / 2) % 3];
    EXPECT_EQ(cues[k], (Cue{"oscisound_x", static_cast<float>(p.x * 0.00048828125)}));
    EXPECT_EQ(cues[k + 1], (Cue{"oscisound_y", static_cast<float>(p.y * 0.0006666666666666666)}));
  }
  EXPECT_EQ(Level1.trailPos, 0) << "16 is past the end of a three-point trail";

  // A longer trail: from trailPos on, each point brighter than the one before.
  std::vector<TrailPoint> diagonal;
  for (int32_t i = 0; i < 1200; ++i) diagonal.push_back({i, 0});
  Fill(diagonal);
  Level1.trailPos = 160;
  DrawScope();
  TakeCues();
  EXPECT_EQ(Level1.trailPos, 176);
  // Columns 0..159 hold trail x 0..2047; the last plot into a column is its newest point.
  uint32_t previous = 0;
  for (int32_t column = 160 * 159 / 2048 + 1; column <= 1159 * 159 / 2048; ++column) {
    uint32_t green = ScopePixel(column, 0) >> 8;
    EXPECT_GT(green, previous) << "column " << column;
    previous = green;
  }
  EXPECT_EQ(previous, 250u);
}

TEST_F(ScopeTest, PointsBeyondTheScopesWorldStayOnItsEdge) {
  Fill({{2047, 1535}, {0, 1510}});
  DrawScope();
  EXPECT_NE(ScopePixel(2047 * 159 / 2048, 139), 0u);
  EXPECT_NE(ScopePixel(0, 139), 0u);
  TakeCues();
  Level1.armOff = 1;
  Level1.trailPos = 300;  // rolls the rows past the bottom
  DrawScope();
  TakeCues();
}

TEST_F(ScopeTest, ReplayMirrorsByTheFlipTablesAndRollsTheRows) {
  // Seven points: n runs 7, 4, 1 and plots trail entries 0, 4 and 1.
  Fill({{1024, 300}, {2047, 0}, {5, 5}, {5, 5}, {0, 1499}, {5, 5}, {5, 5}});
  Level1.armOff = 1;
  Level1.flipIndex = 62;
  Level1.trailPos = 20;
  DrawScope();
  struct Plot {
    int32_t x, y, n;  // where it lands and the red it carries
  };
  // Rows start trailPos / 2 = 10 down. flipIndex 62: mirrored in x, upright;
  // 63 and then 0 (it wraps): mirrored in x and turned upside down.
  const Plot plots[] = {
      {159 - 1024 * 159 / 2048, 10 + 300 * 139 / 1500, 7},
      {159 - 0, 139 - (10 + 1499 * 139 / 1500) % 140, 4},
      {159 - 2047 * 159 / 2048, 139 - 10, 1},
  };
  int lit = 0;
  for (int32_t i = 0; i < kScopeWidth * kScopeHeight; ++i) lit += ImageWords(Level1Images.scope)[i] != 0;
  EXPECT_EQ(lit, 3);
  for (const Plot& p : plots) {
    uint32_t pixel = ScopePixel(p.x, p.y);
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(pixel >> 16, static_cast<uint32_t>(p.n));
    EXPECT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF);
    EXPECT_GE(pixel & 0xFF, 128u);
  }
  EXPECT_EQ(Level1.flipIndex, 1);
  EXPECT_EQ(Level1.trailPos, 0);
  std::vector<Cue> cues = TakeCues();
  EXPECT_EQ(cues, (std::vector<Cue>{{"oscisound_x", 0.5f},
                                    {"oscisound_y", static_cast<float>(300 * 0.0006666666666666666)},
                                    {"oscisound_x", 0.0f},
                                    {"oscisound_y", static_cast<float>(1499 * 0.0006666666666666666)},
                                    {"oscisound_x", static_cast<float>(2047 * 0.00048828125)},
                                    {"oscisound_y", 0.0f}}));
}

// The replay steps four points along the trail a plot and wraps at its end,
// landing on the first point when the step ends exactly there.
TEST_F(ScopeTest, ReplayWrapsItsStepAtTheTrailsEnd) {
  const struct {
    int32_t count;
    std::vector<int32_t> plotted;  // trail entries, in the order they are cued
  } cases[] = {{1, {0}}, {4, {0, 0}}, {8, {0, 4, 0}}, {10, {0, 4, 8, 2}}, {12, {0, 4, 8, 0}}};
  for (const auto& c : cases) {
    std::vector<TrailPoint> points;
    for (int32_t i = 0; i < c.count; ++i) points.push_back({i + 1, 0});
    Fill(points);
    Level1.armOff = 1;
    Level1.trailPos = 0;
    DrawScope();
    std::vector<Cue> want;
    for (int32_t i : c.plotted) {
      want.push_back({"oscisound_x", static_cast<float>((i + 1) * 0.00048828125)});
      want.push_back({"oscisound_y", 0.0f});
    }
    EXPECT_EQ(TakeCues(), want) << c.count << " points";
  }
}

TEST_F(ScopeTest, InterferenceLinesPileUpOverTheScopeInGreen) {
  Level1.armOff = 1;
  for (int frame = 0; frame < 120; ++frame) DrawInterference();
  EXPECT_EQ(Level1.glitchLines, 111);
  int lit = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      uint32_t p = FrameBuffer[y * kScreenWidth + x];
      if (p == 0) continue;
      ++lit;
      ASSERT_EQ(p & 0xFF00FFu, 0u) << "only green";
      ASSERT_TRUE(x >= 293 && x < 293 + 189 && y >= 284 && y < 284 + 152) << x << "," << y;
    }
  EXPECT_GT(lit, 1000);
}

TEST_F(ScopeTest, TheWindowGlowsWhereItsGlassIsDrawnAndTellsWhetherTheManIsInTheBox) {
  struct Case {
    const char* what;
    int32_t camX, camY, armOff, cameraLocked;
    float manX, manY;
    bool glows;
    int32_t left, top;  // of the glass on the screen: world (294, 283) less the camera
    int32_t inTheBox;
  };
  const Case cases[] = {
      {"arm on: no glow", 0, 0, 0, 0, 300, 300, false, 294, 283, 0},
      {"arm off, camera away", 10, 0, 1, 0, 300, 300, false, 284, 283, 0},
      {"arm off, camera home, man inside", 0, 0, 1, 0, 294, 283, true, 294, 283, 1},
      {"man just right of the glass", 0, 0, 1, 0, 483, 300, true, 294, 283, 0},
      {"man just below it", 0, 0, 1, 0, 300, 436, true, 294, 283, 0},
      // The view jumped 300 to the right from home: the glass starts 6 pixels
      // off the screen's left edge, and the wall right of it stays white.
      {"view shifted from home, man inside", 300, 0, 1, 1, 10, 300, true, -6, 283, 1},
      {"view shifted, man where the glass is at home", 300, 0, 1, 1, 300, 300, true, -6, 283, 0},
      {"view shifted from a lower camera", 300, 120, 0, 1, 10, 300, true, -6, 163, 1},
      {"view shifted, man below the raised glass", 300, 120, 0, 1, 10, 320, true, -6, 163, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(FrameBuffer, FrameBuffer + kScreenPixels, 0xFFFFFFu);
    Level1.camX = c.camX;
    Level1.camY = c.camY;
    Level1.armOff = c.armOff;
    Level1.cameraLocked = c.cameraLocked;
    Level1.manWalk.x = c.manX;
    Level1.manWalk.y = c.manY;
    DrawWindowGlow();
    const int32_t x0 = std::max(c.left, 0), x1 = c.left + 189, y0 = c.top, y1 = c.top + 153;
    int changed = 0;
    uint32_t glow = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        uint32_t p = FrameBuffer[y * kScreenWidth + x];
        if (p == 0xFFFFFFu) continue;
        ++changed;
        ASSERT_TRUE(x >= x0 && x < x1 && y >= y0 && y < y1) << x << "," << y;
        glow = p;
      }
    EXPECT_EQ(changed, c.glows ? (x1 - x0) * (y1 - y0) : 0);
    if (c.glows) {
      uint32_t q = (glow >> 8) & 0xFF;
      EXPECT_GE(q, 128u);
      EXPECT_EQ(glow, (q << 15) | (q << 8));
    }
    EXPECT_EQ(TakeCues(), (std::vector<Cue>{{"inthebox", static_cast<float>(c.inTheBox)}}));
  }
}

}  // namespace
