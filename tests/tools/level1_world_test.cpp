#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "paint/level1_pictures.h"
#include "scenes/level1/level1_layout.h"

namespace {

namespace L = level1_layout;

constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kRed = 0xFF0000u;

const paint::Canvas& Mask() {
  static const paint::Canvas mask = Level1WalkMask();
  return mask;
}

bool NoneIs(const paint::Canvas& c, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (c.Get(x, y) == colour) return false;
  return true;
}

bool AllAre(const paint::Canvas& c, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (c.Get(x, y) != colour) return false;
  return true;
}

// The first white row at or below y in column x, or -1.
int FloorBelow(const paint::Canvas& c, int x, int y) {
  for (; y < c.height; ++y)
    if (c.Get(x, y) == kWhite) return y;
  return -1;
}

TEST(Level1World, MaskAndPictureKeepToTheirColours) {
  const paint::Canvas& mask = Mask();
  const paint::Canvas picture = Level1Picture();
  ASSERT_EQ(mask.width, L::kWidth);
  ASSERT_EQ(mask.height, L::kHeight);
  ASSERT_EQ(picture.width, mask.width);
  ASSERT_EQ(picture.height, mask.height);
  int whiteInBox = 0;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const uint32_t m = mask.Get(x, y);
      ASSERT_TRUE(m == 0 || m == kWhite || m == kRed) << x << "," << y;
      const uint32_t p = picture.Get(x, y);
      ASSERT_NE(p, kRed) << x << "," << y;
      const bool box = x >= L::kCorridorX1 && x < L::kBoxX1 && y >= 222 && y < L::kBoxFloor;
      if (p == kWhite) {
        ASSERT_TRUE(box) << "mask white in the picture at " << x << "," << y;
        ++whiteInBox;
      }
    }
  // The box's back wall must glow through the window once the arm is off.
  EXPECT_GT(whiteInBox, 20000);
}

struct Place {
  const char* what;
  int x0, y0, x1, y1;
  enum { kNoSolid, kFree, kSolid, kClimb } rule;
};

// Where the machines move, trigger and stand, as the scene's code fixes them.
const Place kPlaces[] = {
    {"first lift at rest", 600, 1225, 714, 1245, Place::kFree},
    {"first lift's rise and carry", 600, 1001, 1220, 1058, Place::kNoSolid},
    {"first lift's descent", L::kShaftX0, 1037, 1220, 1358, Place::kNoSolid},
    {"landing flush with its platform", 714, L::kLandingFloor, 958, L::kLandingFloor + 1, Place::kSolid},
    {"room to stand on the landing", 600, L::kLandingFloor - 45, 1001, L::kLandingFloor, Place::kFree},
    {"second lift's dock and sink", 275, 924, 389, 1030, Place::kFree},
    {"second lift's carry", 275, 974, 1231, 1030, Place::kNoSolid},
    {"the catwalk it stops at", L::kShaftX0, L::kCatwalkTop, L::kShaftX1, L::kCatwalkBottom, Place::kClimb},
    {"headroom on the catwalk", 1099, 670, 1231, L::kCatwalkTop, Place::kFree},
    {"switch1 over the start floor", 761, L::kStartFloor - 45, 828, L::kStartFloor, Place::kFree},
    {"start floor under switch1", 761, L::kStartFloor, 828, L::kStartFloor + 1, Place::kSolid},
    {"escalator surface", 407, L::kEscalatorFloor, 1021, L::kEscalatorFloor + 1, Place::kSolid},
    {"room on the escalator", 398, 838, 1021, L::kEscalatorFloor, Place::kFree},
    {"rope's hole", L::kRopeHoleX0, L::kRopeLandingFloor, L::kRopeHoleX1, 1111, Place::kFree},
    {"rope hangs free", 1430, 1084, 1448, L::kLowerHallFloor, Place::kFree},
    {"apple's floor", 1557, L::kLowerHallFloor, 1609, L::kLowerHallFloor + 1, Place::kSolid},
    {"hatch's gap", 1997, L::kHatchFloor, 2032, 990, Place::kFree},
    {"key's floor", 1955, L::kCaveFloor, 2024, L::kCaveFloor + 1, Place::kSolid},
    {"way out of the cave", 1697, 1155, 1717, L::kCaveLedgeFloor, Place::kFree},
    {"the heap's fall", L::kLedgeX1, 475, 1400, L::kRopeLandingFloor, Place::kFree},
    {"crossing on the grating", L::kGratingX0, L::kLedgeFloor - 45, L::kShaftX1, L::kLedgeFloor, Place::kNoSolid},
    {"switch2 over its floor", 1872, L::kSwitchFloor - 45, 1929, L::kSwitchFloor, Place::kFree},
    {"roof tunnel, top above row 64", 16, 55, L::kTunnelX1, L::kTunnelFloor, Place::kFree},
    {"corridor into the box", 16, L::kCorridorFloor - 45, L::kCorridorX1, L::kCorridorFloor, Place::kNoSolid},
    {"arm-off zone", 318, 226, 457, 280, Place::kFree},
    {"the box", L::kCorridorX1, 222, L::kBoxX1, L::kBoxFloor, Place::kFree},
    {"rocket door", 1871, 100, 1926, L::kWalkwayFloor, Place::kFree},
    {"walkway to the door", L::kWalkwayX0, L::kWalkwayFloor, 1926, L::kWalkwayFloor + 1, Place::kSolid},
    {"under the steps until they appear", 554, 150, 1100, 370, Place::kNoSolid},
};

TEST(Level1World, MachinesHaveTheirRoom) {
  const paint::Canvas& mask = Mask();
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.what);
    switch (p.rule) {
      case Place::kNoSolid:
        EXPECT_TRUE(NoneIs(mask, p.x0, p.y0, p.x1, p.y1, kWhite));
        break;
      case Place::kFree:
        EXPECT_TRUE(AllAre(mask, p.x0, p.y0, p.x1, p.y1, 0));
        break;
      case Place::kSolid:
        EXPECT_TRUE(AllAre(mask, p.x0, p.y0, p.x1, p.y1, kWhite));
        break;
      case Place::kClimb:
        EXPECT_TRUE(AllAre(mask, p.x0, p.y0, p.x1, p.y1, kRed));
        break;
    }
  }
}

TEST(Level1World, LaddersClimbAllTheWayAndEndFlushWithTheirFloors) {
  const paint::Canvas& mask = Mask();
  for (const L::Part& p : L::kParts) {
    if (p.material != L::Material::kLadder) continue;
    SCOPED_TRACE(p.x0);
    EXPECT_TRUE(AllAre(mask, p.x0, p.y0, p.x1, p.y1, kRed));
    // At the top his feet stand on its first red row, level with the floor
    // beside it; at the bottom the floor he starts from is right below.
    EXPECT_TRUE(mask.Get(p.x0 - 3, p.y0) == kWhite || mask.Get(p.x1 + 2, p.y0) == kWhite);
    EXPECT_EQ(mask.Get(p.x0 + 4, p.y1), kWhite);
  }
}

TEST(Level1World, TheLiftShaftHoldsUpNoOneButTheLiftsRider) {
  const paint::Canvas& mask = Mask();
  const paint::Canvas heap = ScrapStrip();
  // Between the catwalk and the grating, and from under the grating down to
  // the lower hall, nothing in the shaft but the lifts' own platforms: the
  // guide cables are only picture. The fallen heap's mask is free there too.
  for (int x = L::kShaftX0; x < L::kShaftX1; ++x) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(NoneIs(mask, x, L::kCatwalkBottom, x + 1, L::kLedgeFloor, kWhite));
    EXPECT_TRUE(NoneIs(mask, x, L::kCatwalkBottom, x + 1, L::kLedgeFloor, kRed));
    EXPECT_TRUE(AllAre(mask, x, L::kLedgeFloor + 3, x + 1, L::kLowerHallFloor, 0));
    if (x >= 1102) {
      for (int restY : {715, 728}) {
        for (int y = std::max(L::kCatwalkBottom, restY); y < L::kLowerHallFloor; ++y) {
          ASSERT_EQ(heap.Get(x - 1102, 756 + y - restY), 0u) << restY << " " << y;
        }
      }
    }
  }
  // A man on the grating: nothing white in his wall rows, nothing red where
  // his ladder probes look, nothing in his step-up rows.
  const int y = L::kLedgeFloor - 45;
  for (int x = L::kGratingX0; x < L::kShaftX1; ++x) {
    EXPECT_TRUE(NoneIs(mask, x, y, x + 1, y + 35, kWhite)) << x;
    EXPECT_NE(mask.Get(x, y - 22), kRed) << x;
    EXPECT_EQ(mask.Get(x, y + 44), 0u) << x;
    EXPECT_TRUE(AllAre(mask, x, y + 40, x + 1, y + 45, 0)) << x;
  }
}

TEST(Level1World, FallenHeapJoinsTheRopeLandingToTheLedge) {
  const paint::Canvas heap = ScrapStrip();
  ASSERT_EQ(heap.width, 451);
  ASSERT_EQ(heap.height, 2 * 756);
  const paint::Canvas& mask = Mask();
  // The drop ends with the heap at y 728; a few rows either way would still do.
  for (int restY : {724, 728, 732}) {
    SCOPED_TRACE(restY);
    auto top = [&](int wx) {
      for (int y = 0; y < 756; ++y)
        if (heap.Get(wx - 1102, 756 + y) == kWhite) return restY + y;
      return -1;
    };
    EXPECT_LE(std::abs(top(L::kLedgeX1) - L::kLedgeFloor), 11);
    EXPECT_LE(L::kRopeLandingFloor - top(1399), 11);
    EXPECT_GE(L::kRopeLandingFloor - top(1399), 0);
    for (int x = L::kLedgeX1 + 1; x < 1400; ++x) EXPECT_LE(std::abs(top(x) - top(x - 1)), 11) << x;
    // Before the key, nothing joins them: the pit is too wide and deep to jump.
    EXPECT_GT(FloorBelow(mask, 1300, L::kLedgeFloor) - L::kLedgeFloor, 143);
  }
}

TEST(Level1Sprites, EveryFileHasTheSizeTheSceneReadsAndCleanMasks) {
  for (const Level1PictureFile& file : Level1PictureFiles()) {
    const DataFile& d = kLevel1Files[file.file];
    SCOPED_TRACE(d.name);
    const paint::Canvas c = file.painter();
    if (d.exact) {
      EXPECT_EQ(c.width, d.width);
      EXPECT_EQ(c.height, d.height);
    } else {
      EXPECT_GE(c.width, d.width);
      EXPECT_GE(c.height, d.height);
    }
    if (!d.maskFrame) continue;
    for (int y = c.height - d.frameHeight; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const uint32_t m = c.Get(x, y);
        ASSERT_TRUE(m == 0 || m == kWhite || m == kRed) << x << "," << y;
      }
  }
  // The platforms are solid from row 9, where the landings meet them.
  const paint::Canvas lift = ElevatorStrip();
  EXPECT_TRUE(AllAre(lift, 0, 40, 114, 49, 0));
  EXPECT_TRUE(AllAre(lift, 0, 49, 114, 60, kWhite));
  // The rope can be climbed down to the floor it hangs over, and no further.
  const paint::Canvas rope = RopeStrip();
  EXPECT_TRUE(AllAre(rope, 0, 308, 3, 308 + L::kLowerHallFloor - 1084, kRed));
  EXPECT_TRUE(AllAre(rope, 0, 308 + L::kLowerHallFloor - 1084, 3, 616, 0));
}

TEST(Level1Sprites, StepsLieWhereTheStillArmLies) {
  const paint::Canvas steps = ArmStepsStrip();
  const int treadY[5] = {360, 310, 260, 209, 159};
  const int treadX[5] = {554, 663, 772, 881, 990};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const int x = treadX[k] + 50 - 545;
    EXPECT_EQ(FloorBelow(steps, x, 217 + 0) - 217, treadY[k] - 150);
  }
  // The top tread meets the walkway.
  EXPECT_EQ(steps.Get(L::kWalkwayX0 + 10 - 545, 217 + L::kWalkwayFloor - 150), kWhite);
}

// The column range of opaque pixels in a row of a frame.
void OpaqueSpan(const paint::Canvas& c, int frameTop, int row, int* first, int* last) {
  *first = -1;
  *last = -1;
  for (int x = 0; x < c.width; ++x)
    if (c.Get(x, frameTop + row) != 0) {
      if (*first < 0) *first = x;
      *last = x;
    }
}

TEST(Level1Sprites, ManIsDrawnWhereHisProbesAre) {
  const paint::Canvas walk = ManWalkStrip();
  // Walking frame k shows his 16-column body where the stride table puts
  // him: 2, 7, 12, 17 going right, 17, 12, 7, 2 going left.
  const int body[8] = {2, 7, 12, 17, 17, 12, 7, 2};
  for (int k = 0; k < 8; ++k) {
    int first = 0, last = 0;
    OpaqueSpan(walk, k * 45, 20, &first, &last);  // across the shirt
    EXPECT_NEAR((first + last) / 2.0, body[k] + 7.5, 1.5) << k;
    OpaqueSpan(walk, k * 45, 44, &first, &last);  // his feet reach the floor row
    EXPECT_GE(first, 0) << k;
  }
  const paint::Canvas stand = ManStandStrip();
  int first = 0, last = 0;
  OpaqueSpan(stand, 0, 20, &first, &last);
  EXPECT_GE(first, 9);
  EXPECT_LE(last, 24);
}

}  // namespace
