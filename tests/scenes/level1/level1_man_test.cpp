// The man on a painted test world: walking, steps and walls, falling and
// landing, jumping, climbing, his cues and his first frame.
#include "scenes/level1/level1_man.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level1_fixture.h"

namespace {

// Drives the level's man through small hand-painted collision worlds and checks his position,
// pose, sprite frames and sound cues. A typical test paints solid or ladder pixels into the mask,
// places him, sets the steering and then runs passes or single steps, which update the shared
// Level1 state that the assertions read. That state, the cue list and the frame clock carry over
// between the cases of one test, so loops repaint, reposition or clear whatever the previous case
// changed. Y grows downward and his position is his top-left corner, so standing on the floor
// means y equals kFloor - 45.
class Level1Man : public Level1Test {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the floor is painted into the world it prepares.
    Level1Test::SetUp();
    PaintFloor();
  }
  // Passes at 10 ms until he stands still on something (at most `limit`).
  void Settle(int limit = 400) {
    // Both counters are still zero just after he is placed or released, so at least two passes run
    // before they are believed. If he never comes to rest, the loop ends at the limit without
    // reporting a failure.
    for (int i = 0; i < limit && (Level1.jumpStep != 0 || Level1.fallSteps != 0 || i < 2); ++i) Pass(10);
  }
  // The highest point (smallest y) of one jump started from where he stands.
  float JumpPeak() {
    // Up stays held through all 200 passes, so the result covers the whole rise. He may still be
    // in the air on return, so call Settle before measuring another jump.
    Steer(0, -128);
    float top = ManY();
    for (int i = 0; i < 200; ++i) {
      Pass(10);
      top = std::min(top, ManY());
    }
    Steer(0, 0);
    return top;
  }
};

TEST_F(Level1Man, SidewaysSpeedFollowsTheDisplacementPastTheDeadZone) {
  struct Case {
    float dx;
    float perStep;
  };
  // A step moves him by the displacement divided by 192. 31 lies inside the dead zone and 32 just
  // outside it, while 127.9 is cut to 127 before the division, giving about 0.661 pixels.
  const Case cases[] = {{31, 0}, {-31, 0}, {32, 32.0f / 192}, {-128, -128.0f / 192}, {127.9f, 127.0f / 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    StandOnFloor(300);
    Steer(c.dx, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(ManX(), 300 + c.perStep);
    EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
  }
}

TEST_F(Level1Man, AnUnboundedPositionMovesHimNoFasterThanTheTrackersEdge) {
  struct Case {
    const char* name;
    float x;
    float want;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Finite positions are limited to a displacement of 256, so one step covers at most 256 / 192,
  // about 1.33 pixels. Infinity and NaN count as no displacement, which keeps them out of his
  // coordinates.
  const Case cases[] = {
      {"a mouse far outside the window", 1e9f, 300 + 256.0f / 192},
      {"far to the left", -1e9f, 300 - 256.0f / 192},
      {"infinite", inf, 300},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandOnFloor(300);
    // The raw position is written directly, so the limits under test are those of the level's own
    // code. A y of 128 is the neutral height and asks for neither a jump nor a climb.
    PlayerPosition.x = c.x;
    PlayerPosition.y = 128;
    Steps(1);
    EXPECT_FLOAT_EQ(ManX(), c.want);
  }
}

TEST_F(Level1Man, StepsUpToElevenPixelsAreWalkedTwelveIsAWall) {
  struct Case {
    int height;
    bool walked;
  };
  for (const Case& c : {Case{1, true}, Case{5, true}, Case{10, true}, Case{11, true}, Case{12, false}}) {
    SCOPED_TRACE(c.height);
    PaintFloor();
    // Erases the step of the previous case; otherwise a lower step would be tested with the
    // remains of a higher one.
    mask_.Fill(0, 0, 799, kFloor - 1, 0);
    const int top = kFloor - c.height;
    mask_.Fill(400, top, 799, kFloor - 1, kMaskSolid);
    StandOnFloor(300);
    Steer(128, 0);
    // At 128 / 192 of a pixel per step, 400 steps are worth about 266 pixels, enough to carry him
    // from 300 well past the edge at 400 unless it stops him.
    Steps(400);
    if (c.walked) {
      EXPECT_GT(ManX(), 420);
      // On the step, at most one pixel sunk into it.
      EXPECT_GE(ManY() + 45, top);
      EXPECT_LE(ManY() + 45, top + 1);
    } else {
      EXPECT_LT(ManX(), 385.0f) << "his probe column X + 16 goes no further than the step's first";
      EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
    }
  }
}

TEST_F(Level1Man, WallsStopHimWhileTheStrideRunsOn) {
  mask_.Fill(400, 0, 420, kFloor - 1, kMaskSolid);  // a wall on his right
  mask_.Fill(200, 0, 220, kFloor - 1, kMaskSolid);  // and one on his left
  StandOnFloor(383.5f);                             // column 399 beside him is free
  Steer(128, 0);
  Steps(3);
  // The first step goes from 383.5 to 384.167, since column 399 is free. From there X + 16 falls
  // in column 400, which is solid, so the later steps add nothing.
  EXPECT_FLOAT_EQ(ManX(), 384.16667f);
  Steps(10);
  EXPECT_FLOAT_EQ(ManX(), 384.16667f) << "X + 16 is the wall's first column";
  // The walk frame comes from his whole x modulo the 21-pixel stride: 384 % 21 is 6. Walking left
  // mirrors it as 7 minus the table entry, and there 221 % 21 is 11.
  EXPECT_EQ(Level1.manWalk.frame, WalkFrameTable[384 % 21]);
  StandOnFloor(221.2f);
  Steer(-128, 0);
  Steps(50);
  EXPECT_GE(ManX(), 221.0f);
  EXPECT_LT(ManX(), 222.0f);
  EXPECT_EQ(Level1.manWalk.frame, 7 - WalkFrameTable[221 % 21]);
  EXPECT_EQ(Level1.manWalk.offsetX, -(221 % 21));
}

TEST_F(Level1Man, FootstepsSoundOnTheirFrameAtLeast250MsApartAndNeverInTheAir) {
  StandOnFloor(301);
  Steer(128, 0);
  for (int i = 0; i < 315; ++i) Pass(10);  // 210 pixels in 3.15 s: ten strides
  EXPECT_EQ(SingleSoundCodes(), std::vector<int>(10, kCueFootstep));
  // Faster passes: the same strides, but cues 250 ms apart at least.
  StandOnFloor(301);
  SentCues().clear();
  for (int i = 0; i < 630; ++i) Pass(1);
  // 630 passes of 1 ms last 630 ms. Cues must be more than 250 ms apart, so a third can fit but a
  // fourth cannot.
  const std::vector<int> fast = SingleSoundCodes();
  EXPECT_GE(fast.size(), 2u);
  EXPECT_LE(fast.size(), 3u);
  // Walking left they come on frame 4.
  SentCues().clear();
  StandOnFloor(500);
  Steer(-128, 0);
  for (int i = 0; i < 315; ++i) {
    Pass(10);
    // The list is emptied after each footstep, so the frame is compared in the very pass that sent
    // the cue.
    if (!SentCues().empty() && SentCues().back().value == kCueFootstep) {
      EXPECT_EQ(Level1.manWalk.frame, 4);
      SentCues().clear();
    }
  }
  // Walking while jumping: the jump's cue and no footsteps.
  SentCues().clear();
  Steer(128, -128);
  for (int i = 0; i < 20; ++i) Pass(10);
  EXPECT_EQ(SingleSoundCodes(), std::vector<int>{kCueJump});
}

TEST_F(Level1Man, LandingCuesFollowTheLengthOfTheFall) {
  struct Case {
    int fall;
    std::vector<SentCue> want;
  };
  // The cases sit on both sides of each threshold: 4 pixels is silent, 5 gives the landing cue,
  // and 129 adds the bang that 128 does not yet earn.
  const Case cases[] = {
      {4, {}},
      {5, {Single("singlesound", kCueLanding)}},
      {128, {Single("singlesound", kCueLanding)}},
      {129, {Single("singlesound", kCueLanding), Player("bang", 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fall);
    SentCues().clear();
    PlaceMan(300, kFloor - 45.0f - c.fall);
    Steer(0, 0);
    // He falls one pixel per step, so after this many steps his feet have just reached the floor.
    // The landing is noticed, and the cues sent, in the step after that.
    Steps(c.fall);
    EXPECT_EQ(Level1.fallSteps, c.fall);
    EXPECT_TRUE(SentCues().empty());
    Steps(1);
    EXPECT_EQ(Level1.fallSteps, 0);
    EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
    EXPECT_EQ(SentCues(), c.want);
  }
}

TEST_F(Level1Man, HoldingUpJumpsOnceAndAgainOnlyAfterARelease) {
  StandOnFloor(300);
  Steer(0, -128);
  for (int i = 0; i < 300; ++i) Pass(10);
  // He lands after falling through the jump's second half.
  EXPECT_EQ(SingleSoundCodes(), (std::vector<int>{kCueJump, kCueLanding}));
  // The jump's steps leave a fraction in y, so the comparison is by whole pixel rows.
  EXPECT_EQ(static_cast<int>(ManY()), kFloor - 45);
  Steer(0, 0);
  Pass(10);
  Steer(0, -128);
  Pass(10);
  EXPECT_EQ(SingleSoundCodes(), (std::vector<int>{kCueJump, kCueLanding, kCueJump}));
}

TEST_F(Level1Man, JumpsReachTheirHeightsWithAndWithoutTheApple) {
  // One profile step per frame, less the pixel he falls each pass.
  StandOnFloor(300);
  EXPECT_NEAR(ManY() - JumpPeak(), 61.5f, 0.01f);
  // The second jump must start from rest, or its height would be measured from a point in the air.
  Settle();
  Level1.appleEaten = 1;
  const float from = ManY();
  EXPECT_NEAR(from - JumpPeak(), 131.88f, 0.01f);
}

// Whether he passes a ceiling from below depends on where the jump's steps
// fall; over every height within reach, a thin one is passed somewhere and a
// thick one nowhere.
TEST_F(Level1Man, OnlyCeilingsThinnerThanTheJumpsStrideArePassedFromBelow) {
  struct Case {
    int apple;
    int thick;
    bool passedSomewhere;
  };
  const Case cases[] = {{0, 2, true}, {0, 3, false}, {1, 20, true}, {1, 21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "apple " << c.apple << ", " << c.thick << " rows");
    int passed = 0;
    // Every height is tried because a slab is passed only if one upward move carries him from
    // below it to beyond it, and where those moves fall depends on the distance.
    for (int bottom = 330; bottom <= kFloor - 48; ++bottom) {
      mask_.Fill(0, 0, 799, kFloor - 1, 0);
      mask_.Fill(0, bottom - c.thick + 1, 799, bottom, kMaskSolid);
      Level1.appleEaten = c.apple;
      // A jump or fall left over from the previous height would change where this jump's steps
      // land.
      Level1.jumpHeld = Level1.jumpStep = Level1.fallSteps = 0;
      StandOnFloor(300);
      Steer(0, -128);
      Pass(10);
      Steer(0, 0);
      for (int i = 0; i < 200; ++i) Pass(10);
      // His feet row, y + 45, is at or above the slab's top row, so he came through and now stands
      // on it. With bottom 330 and two rows, that top row is 329.
      if (static_cast<int>(ManY()) + 45 <= bottom - c.thick + 1) {
        ++passed;
      } else {
        EXPECT_EQ(static_cast<int>(ManY()), kFloor - 45) << "back on the floor below " << bottom;
      }
    }
    EXPECT_EQ(passed > 0, c.passedSomewhere) << passed;
  }
}

TEST_F(Level1Man, AHeadBumpEndsTheJumpAndHoldingUpJumpsAgainOnLanding) {
  // The slab is six rows thick, more than an ordinary jump can pass, and its lowest row is 25
  // pixels above his top. Unlike a completed jump, one cut short here needs no release of up
  // before the next.
  mask_.Fill(0, kFloor - 45 - 30, 799, kFloor - 45 - 25, kMaskSolid);
  StandOnFloor(300);
  Steer(0, -128);
  for (int i = 0; i < 80; ++i) Pass(10);
  const std::vector<int> codes = SingleSoundCodes();
  EXPECT_GE(std::count(codes.begin(), codes.end(), kCueJump), 2) << "one jump after the other while up is held";
  EXPECT_GE(ManY(), kFloor - 45.0f - 25);
}

TEST_F(Level1Man, RightUnderACeilingUpStartsNoJump) {
  mask_.Fill(0, kFloor - 46, 799, kFloor - 46, kMaskSolid);
  StandOnFloor(300);
  // Starting with the hold flag set shows that the blocked attempt clears it. The remaining passes
  // then run with up held and the flag down, and still no jump may begin.
  Level1.jumpHeld = 1;
  Steer(0, -128);
  for (int i = 0; i < 20; ++i) Pass(10);
  EXPECT_TRUE(SingleSoundCodes().empty());
  EXPECT_EQ(Level1.jumpStep, 0);
  EXPECT_EQ(Level1.jumpHeld, 0);
  EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
}

TEST_F(Level1Man, ClimbingFollowsTheRungsWithOneCuePerRung) {
  mask_.Fill(300, 200, 320, kFloor - 1, kMaskLadder);
  StandOnFloor(300);
  Steer(0, -128);
  std::vector<int> frames;
  for (int i = 0; i < 64; ++i) {  // 48 pixels up, two rungs
    Pass(20);
    frames.push_back(Level1.manClimb.frame);
    const int y = static_cast<int>(ManY());
    // The frame runs from 3 down to 0 as y moves through a 24-pixel rung: a remainder of 0 gives
    // 3, 10 gives 3 - 30 / 23 = 2, and 23 gives 0. The division must stay in integers.
    EXPECT_EQ(Level1.manClimb.frame, 3 - 3 * (y % 24) / 23);
    EXPECT_EQ(Level1.manClimb.offsetY, -(y % 24));
  }
  EXPECT_EQ(Level1.pose, kPoseClimb);
  EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f - 48);
  EXPECT_EQ(SingleSoundCodes(), (std::vector<int>{kCueClimbUp, kCueClimbUp}));
  // Hanging with no input: the frame of his x.
  Steer(0, 0);
  Pass(20);
  EXPECT_EQ(Level1.pose, kPoseClimb);
  // At x 300 the remainder is 12, so the frame is 3 - 36 / 23 = 2.
  EXPECT_EQ(Level1.manClimb.frame, 3 - 3 * (300 % 24) / 23);
  SentCues().clear();
  Steer(0, 128);
  for (int i = 0; i < 64; ++i) Pass(20);
  EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
  EXPECT_EQ(SingleSoundCodes(), (std::vector<int>{kCueClimbDown, kCueClimbDown}));
  // At the ladder's foot, down does nothing more.
  Pass(20);
  EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
}

TEST_F(Level1Man, DownWithoutALadderDoesNothing) {
  StandOnFloor(300);
  Steer(0, 128);
  Steps(20);
  EXPECT_FLOAT_EQ(ManY(), kFloor - 45.0f);
  EXPECT_EQ(Level1.pose, kPoseWalk);
}

TEST_F(Level1Man, CueTimesSurviveTheClockWrapping) {
  struct Case {
    uint32_t stamp, now;
    uint32_t gap;
    bool due;
  };
  // The gap must be exceeded, not just reached: 1250 - 1000 is 250 and not yet due. Unsigned
  // subtraction carries this across the wrap, where 0x10 - 0xFFFFFF80 is 0x90, or 144.
  const Case cases[] = {
      {1000, 1250, 250, false},
      {1000, 1251, 250, true},
      {0xFFFFFF80u, 0x00000010u, 250, false},  // 144 ms, across the wrap
      {0xFFFFFF80u, 0x00000100u, 250, true},
      {0x7FFFFF80u, 0x80000010u, 250, false},  // past 24.8 days of uptime
      {0x7FFFFF80u, 0x80000100u, 250, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.stamp << " -> " << c.now);
    FrameClock = c.now;
    EXPECT_EQ(CueDue(static_cast<int32_t>(c.stamp), c.gap), c.due);
  }
  // With the clock this close to zero, an ordinary stamp of 0 would look only 3 ms old and hold
  // the cue back.
  FrameClock = 3;
  EXPECT_TRUE(CueDue(kNever, 250)) << "a cue that never sounded is due at once";
}

TEST_F(Level1Man, IdleHeStandsAfterFourSecondsAndFidgetsFromSevenToNine) {
  StandOnFloor(300);
  Steer(0, 0);
  Pass(10);
  const uint32_t idleFrom = static_cast<uint32_t>(Level1.idleSince);
  // The times below count from this stamp, so they mean nothing unless the resting pass has set
  // it.
  ASSERT_NE(idleFrom, 0u);
  struct Case {
    uint32_t after;
    int pose;
    int frame;
  };
  const Case cases[] = {
      {3990, kPoseWalk, 0}, {4010, kPoseStand, 0}, {7050, kPoseStand, 2}, {7200, kPoseStand, 1}, {9500, kPoseStand, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    FrameClock = idleFrom + c.after;
    // Putting the walking pose back makes each case prove that DrawMan picks the pose from the
    // idle time alone, not from the case before.
    Level1.pose = kPoseWalk;
    DrawMan();
    EXPECT_EQ(Level1.pose, c.pose);
    if (c.pose == kPoseStand) {
      EXPECT_EQ(Level1.manStand.frame, c.frame);
      EXPECT_FLOAT_EQ(Level1.manStand.x, ManX() - 9);
    }
  }
  FrameClock = idleFrom + 10001;
  DrawMan();
  EXPECT_EQ(static_cast<uint32_t>(Level1.idleSince), FrameClock) << "the cycle begins again";
}

TEST_F(Level1Man, TheFirstFrameShowsHimStandingAtTheStart) {
  TestWords stand, walk;
  // The sheets hold frames 45 rows high, three for standing and eight for walking. A plain colour
  // for each lets a single pixel tell which one was drawn.
  stand.Make(33, 135, 0x0000FF00);
  walk.Make(36, 360, 0x00FF0000);
  Level1.manStand.image = stand.image;
  Level1.manWalk.image = walk.image;
  PlaceSceneSprite(&Level1.manStand, 0, 0, 2);  // left over from an earlier run
  Level1.pose = kPoseClimb;
  ResetLevel1World();
  ResetMan();
  Level1Render();
  // The standing sprite is drawn 9 pixels left of his x, so a start at (300, 450) puts its corners
  // at (291, 450) and (323, 494). Checking both opposite corners confirms position and size.
  EXPECT_EQ(FrameBuffer[450 * kScreenWidth + 291], 0x0000FF00u);
  EXPECT_EQ(FrameBuffer[494 * kScreenWidth + 323], 0x0000FF00u);
  EXPECT_NE(FrameBuffer[0], 0x0000FF00u) << "nothing of him at (0, 0)";
}

}  // namespace
