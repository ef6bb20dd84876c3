// Rectangle tests, the moving masks and the counting probes.
#include "scenes/level1/level1_sprites.h"

#include "level1_fixture.h"

namespace {

TEST(Level1Rects, OverlapIsDecidedByTheEightCorners) {
  struct Case {
    const char* name;
    int32_t ax, ay, aw, ah, bx, by, bw, bh;
    int want;
  };
  // A box's far corners sit on its last pixel, x + w - 1, so boxes that only share an edge line do
  // not overlap. In the int32 case that sum would wrap to INT32_MIN + 3 and falsely land in the
  // other box.
  const Case cases[] = {
      {"one inside the other", 0, 0, 100, 100, 10, 10, 5, 5, 1},
      {"one pixel in common", 0, 0, 10, 10, 9, 9, 10, 10, 1},
      {"sharing only the right edge line", 0, 0, 10, 10, 10, 0, 10, 10, 0},
      {"sharing only the bottom edge line", 0, 0, 10, 10, 0, 10, 10, 10, 0},
      // No corner of either lies in the other.
      {"crossing like a plus sign", 0, 10, 30, 10, 10, 0, 10, 30, 0},
      {"far apart", 0, 0, 5, 5, 100, 100, 5, 5, 0},
      {"at the ends of the int32 range", INT32_MAX - 5, 0, 10, 10, INT32_MIN, 0, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RectsOverlap(c.ax, c.ay, c.aw, c.ah, c.bx, c.by, c.bw, c.bh), c.want);
    // Swapping the boxes must not change the answer, so the corners of both have to be tested:
    // with one inside the other, only the inner one's corners hit.
    EXPECT_EQ(RectsOverlap(c.bx, c.by, c.bw, c.bh, c.ax, c.ay, c.aw, c.ah), c.want);
  }
  EXPECT_EQ(PointInRect(9, 9, 0, 0, 10, 10), 1);
  EXPECT_EQ(PointInRect(10, 9, 0, 0, 10, 10), 0);
  EXPECT_EQ(PointInRect(-1, 0, 0, 0, 10, 10), 0);
}

using Level1Masks = Level1Test;

TEST_F(Level1Masks, TheManTouchesASpriteThroughTheCamera) {
  SceneSprite& key = Level1.key;  // 34 x 22 at world (1990, 1447)
  Level1.camX = 1700;
  Level1.camY = 1200;
  PlaceMan(1990 - 1700 - 35, 1447 - 1200);  // his right column on the key's left column
  // The key has world coordinates and the man screen coordinates, so the camera is added to his:
  // 255 + 1700 + 35 = 1990, the key's first column. One pixel further left he ends at 1989 and
  // misses.
  EXPECT_EQ(SpritesOverlap(&key, &Level1.manWalk, 1700.0f, 1200.0f), 1);
  PlaceMan(1990 - 1700 - 36, 1447 - 1200);
  EXPECT_EQ(SpritesOverlap(&key, &Level1.manWalk, 1700.0f, 1200.0f), 0);
}

TEST_F(Level1Masks, TheFirstEnabledMaskHoldingThePointDecides) {
  TestWords elevatorPicture, scrapPicture;
  GiveSpriteAPicture(&Level1.elevator1, &elevatorPicture, 0x00808080, 0);  // a free mask frame
  GiveSpriteAPicture(&Level1.scrap, &scrapPicture, 0x00808080, kMaskSolid);
  PlaceSceneSprite(&Level1.elevator1, 100, 100, 0);  // 114 x 20
  PlaceSceneSprite(&Level1.scrap, 150, 110, 0);      // overlaps the elevator's lower right
  // Frames are 20 rows high, so row 40 + 3 is row 3 of the mask, and pixel (5, 3) lies at world
  // (105, 103).
  elevatorPicture.At(5, 40 + 3) = kMaskLadder;       // the mask frame is the third
  EXPECT_EQ(MovingMaskPixel(105, 103), kMaskLadder);
  EXPECT_EQ(MovingMaskPixel(160, 115), 0u) << "the elevator comes first in the list, even where it is free";
  EXPECT_EQ(MovingMaskPixel(160, 125), kMaskSolid) << "below the elevator the heap decides";
  Level1.maskEnabled[kMaskElevator1] = 0;
  EXPECT_EQ(MovingMaskPixel(160, 115), kMaskSolid) << "a disabled mask is invisible";
  EXPECT_EQ(MovingMaskPixel(99, 103), 0u);
  // The second lift, too, is in front of the heap: in the shaft they share,
  // its rider stands on its platform.
  TestWords lift2Picture;
  GiveSpriteAPicture(&Level1.elevator2, &lift2Picture, 0x00808080, 0);
  lift2Picture.Fill(0, 40 + 9, 113, 40 + 19, kMaskSolid);
  PlaceSceneSprite(&Level1.elevator2, 140, 200, 0);
  PlaceSceneSprite(&Level1.scrap, 100, 150, 0);
  // If the heap were asked first, its free pixel would now answer 0 at (150, 209), so a solid
  // answer there can only come from the lift.
  scrapPicture.Fill(0, 756, 450, 2 * 756 - 1, 0);  // the heap's mask free where the lift is
  EXPECT_EQ(MovingMaskPixel(150, 209), kMaskSolid) << "the platform";
  EXPECT_EQ(MovingMaskPixel(150, 208), 0u) << "above it, in its rectangle";
}

TEST_F(Level1Masks, DisabledAtStartAreTheRopeAndTheSteps) {
  TestWords ropePicture, stepsPicture;
  // Both get filled masks before the first look-up, so the zeros below come from the disabled
  // flags and not from a missing picture.
  GiveSpriteAPicture(&Level1.rope, &ropePicture, 0x00404040, kMaskLadder);
  GiveSpriteAPicture(&Level1.armSteps, &stepsPicture, 0x00404040, kMaskSolid);
  EXPECT_EQ(MovingMaskPixel(1446, 1200), 0u);
  EXPECT_EQ(MovingMaskPixel(600, 200), 0u);
  Level1.maskEnabled[kMaskRope] = 1;
  Level1.maskEnabled[kMaskArmSteps] = 1;
  EXPECT_EQ(MovingMaskPixel(1446, 1200), kMaskLadder);
  EXPECT_EQ(MovingMaskPixel(600, 200), kMaskSolid);
}

TEST_F(Level1Masks, AMaskFrameCutShortReadsAsFree) {
  TestWords short_;
  short_.Make(114, 45, kMaskSolid);  // the mask frame would be rows 40..59
  Level1.elevator1.image = short_.image;
  PlaceSceneSprite(&Level1.elevator1, 100, 100, 0);
  // 45 rows leave five of the mask frame, 40..44. World row 104 reads row 44, the last one
  // present; 105 would need row 45 and has to count as free instead of being read past the end.
  EXPECT_EQ(MovingMaskPixel(110, 104), kMaskSolid);
  EXPECT_EQ(MovingMaskPixel(110, 105), 0u);
  Level1.elevator1.image = Image{};
  EXPECT_EQ(MovingMaskPixel(110, 104), 0u) << "no picture at all";
}

TEST_F(Level1Masks, ProbesCountTheWalkMaskAndTheMovingMasksApart) {
  mask_.Fill(100, 300, 109, 300, kMaskSolid);
  mask_.Fill(100, 310, 103, 310, kMaskLadder);
  TestWords hatchPicture;
  GiveSpriteAPicture(&Level1.hatch, &hatchPicture, 0x00404040, kMaskSolid);
  PlaceSceneSprite(&Level1.hatch, 105, 300, 0);  // 51 x 13: rows 300..312 from column 105
  struct Case {
    const char* name;
    int32_t (*probe)(int32_t, int32_t, int32_t);
    int32_t x, y, n, want;
  };
  // Columns 105..109 of row 300 are solid in both masks and count twice: 10 from the walk mask's
  // 100..109 and 11 from the hatch's 105..115 make 21, so a result can exceed n.
  const Case cases[] = {
      {"white in both counts twice", CountWhiteRow, 100, 300, 16, 10 + 11},
      {"a column through the hatch", CountWhiteColumn, 106, 295, 20, 1 + 13},
      {"red from the walk mask only", CountRedRow, 98, 310, 10, 4},
      {"n of 0", CountWhiteRow, 100, 300, 0, 0},
      // Above the screen's top nothing counts, however solid the world there.
      {"a negative screen row", CountWhiteColumn, 106, -1, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.probe(c.x, c.y, c.n), c.want);
  }
}

TEST_F(Level1Masks, OutsideTheWalkMaskIsSolidAndNeverRed) {
  // With the whole mask red, a white count can only come from outside it. Columns left of 0 are
  // solid here, unlike the negative screen row in the test before, which counts nothing.
  mask_.Fill(0, 0, 799, 599, kMaskLadder);
  EXPECT_EQ(CountWhiteRow(-5, 10, 10), 5);      // columns -5..-1
  EXPECT_EQ(CountWhiteRow(795, 10, 10), 5);     // columns 800..804
  EXPECT_EQ(CountWhiteColumn(10, 595, 10), 5);  // rows 600..604
  EXPECT_EQ(CountRedRow(795, 10, 10), 5);
  // The camera moves the probes into the world: far off, it is all wall.
  Level1.camX = 100000;
  EXPECT_EQ(CountWhiteRow(0, 10, 16), 16);
  EXPECT_EQ(CountRedRow(0, 10, 16), 0);
  Level1Images.walkMask = Image{};
  Level1.camX = 0;
  EXPECT_EQ(CountWhiteRow(0, 10, 16), 16) << "no walk mask: nothing to walk on, nothing to fall through";
}

TEST_F(Level1Masks, SpritesDrawTheirFrameAtTheirPlace) {
  TestWords keyPicture;
  keyPicture.Make(34, 44, 0);
  keyPicture.Fill(0, 0, 33, 21, 0x00AA0000);
  keyPicture.Fill(0, 22, 33, 43, 0x0000BB00);
  keyPicture.At(0, 22) = 0;  // black is transparent
  Level1.key.image = keyPicture.image;
  PlaceSceneSprite(&Level1.key, 50, 60, 1);
  Level1.key.offsetX = 3;
  // This marker lies under the frame's transparent corner and must survive the drawing.
  FrameBuffer[60 * kScreenWidth + 53 - 10] = 0x123456;
  // The drawing offset is added to the sprite's place and its own offsetX: the left edge lands on
  // column 50 + 3 - 10 = 43.
  DrawSceneSprite(&Level1.key, -10, 0);
  EXPECT_EQ(FrameBuffer[60 * kScreenWidth + 53 - 10], 0x123456u);
  EXPECT_EQ(FrameBuffer[60 * kScreenWidth + 54 - 10], 0x0000BB00u);
  // The frame's last pixel is at column 53 + 33 = 86 and row 60 + 21 = 81, before the shift by
  // -10. One further down or right must stay untouched.
  EXPECT_EQ(FrameBuffer[81 * kScreenWidth + 86 - 10], 0x0000BB00u);
  EXPECT_EQ(FrameBuffer[82 * kScreenWidth + 86 - 10], 0u);
  EXPECT_EQ(FrameBuffer[81 * kScreenWidth + 87 - 10], 0u);
}

}  // namespace
