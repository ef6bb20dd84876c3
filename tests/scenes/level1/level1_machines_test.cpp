// The machines' state machines, stepped on their own or through whole frames.
#include "scenes/level1/level1_machines.h"

#include <cmath>

#include "core/random.h"
#include "gfxlib/blit.h"
#include "level1_fixture.h"

namespace {

// Drives each machine by calling its step function with a chosen elapsed time, after placing the
// man in world coordinates, and checks the Level1 fields, the man's world position and the cues
// sent. The machines stand at world places far outside the base fixture's 800 by 600, hence the
// full-size world. No test here steps the man or the camera, so a change in his world position is
// the machine's doing. Timers run on the elapsed time passed in, while the key's blinking and the
// bands' sliding follow FrameClock, which those tests set themselves.
class Level1Machines : public Level1Test {
 protected:
  void SetUp() override {
    Level1Test::SetUp();
    MakeFullWorld();
  }
  // The man's integer world y for a trigger: his top-left at (wx, wy).
  void RunElevator1(int32_t elapsed, int updates) {
    // Many short updates rather than one long one, because the stretch of the ride is chosen once
    // an update, from the timer as it stood at the update's start.
    for (int i = 0; i < updates; ++i) StepElevator1(elapsed);
  }
};

TEST_F(Level1Machines, AnElevatorStartsOnlyForAManStandingOnItsFloorOrAPixelIntoIt) {
  struct Case {
    float wx, wy;
    bool starts;
  };
  // The lift rests at y 1225 with its floor 9 rows down, and he is 45 rows high, so he stands on
  // it at 1225 + 9 - 45 = 1189. His y counts by its whole part, 1189 or 1190: 1190.9 starts the
  // ride and 1188.9 does not. His x is compared with its fraction, from 630 to 670 inclusive, so
  // 670.1 is already off.
  const Case cases[] = {{650, 1189, true},     {630, 1189, true},     {670, 1189, true},  {629.9f, 1189, false},
                        {670.1f, 1189, false}, {650, 1188.9f, false}, {650, 1188, false}, {650, 1190, true},
                        {650, 1189.9f, true},  {650, 1190.9f, true},  {650, 1191, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wy);
    // A started elevator stays active, so each case needs a parked one.
    ResetLevel1World();
    PlaceManInWorld(c.wx, c.wy);
    SentCues().clear();
    StepElevator1(10);
    EXPECT_EQ(Level1.elevator1Active, c.starts ? 1 : 0);
    if (c.starts) {
      EXPECT_EQ(SentCues(), std::vector<SentCue>{Player("rumble", 100)});
      // The update that starts the ride already takes its time off the timer.
      EXPECT_EQ(Level1.elevator1Timer, kElevatorRide - 10);
    }
  }
  for (float wy : {923.0f, 924.0f, 925.0f, 926.0f}) {
    SCOPED_TRACE(testing::Message() << "the second elevator, y " << wy);
    ResetLevel1World();
    PlaceManInWorld(320, wy);
    StepElevator2(10);
    // The same rule from a rest at y 960: 960 + 9 - 45 = 924, and one row deeper.
    EXPECT_EQ(Level1.elevator2Active, wy == 924.0f || wy == 925.0f ? 1 : 0);
  }
}

TEST_F(Level1Machines, TheFirstElevatorCarriesHimOutAndReturnsEmpty) {
  PlaceManInWorld(650, 1189);
  // The first stretch runs from 10500 to 9000 inclusive: 151 updates of 10 ms.
  RunElevator1(10, 151);
  // 151 updates of 10 ms at an eighth of a pixel a millisecond are 188.75 pixels up. Steps of 1.25
  // add up exactly in a float; the later stretches, 500 and 300 pixels in 1500 ms, do not, so they
  // are compared with a tolerance.
  EXPECT_FLOAT_EQ(Level1.elevator1.y, 1225 - 188.75f);
  EXPECT_FLOAT_EQ(ManWorldY(), 1189 - 188.75f);
  RunElevator1(10, 150);
  EXPECT_NEAR(Level1.elevator1.x, 1100, 0.01);
  EXPECT_NEAR(ManWorldX(), 1150, 0.01);
  RunElevator1(10, 150);
  EXPECT_NEAR(Level1.elevator1.y, 1336.25, 0.01);
  EXPECT_NEAR(ManWorldY(), 1300.25, 0.01);
  // The frame comes from the timer before the update takes its time off: the last update began at
  // 6000, although the timer now reads 5990.
  EXPECT_EQ(Level1.elevator1.frame, (6000 / 200) % 2);
  RunElevator1(10, 10);
  EXPECT_EQ(Level1.elevator1.frame, (5900 / 200) % 2);
  // He stays on it; it rests and goes back without him.
  const float x = ManWorldX(), y = ManWorldY();
  // The last of these updates begins at 1500, with the lift back above its resting place. The man
  // must still be where the outward ride left him.
  RunElevator1(10, 440);
  EXPECT_EQ(Level1.elevator1Active, 1);
  EXPECT_FLOAT_EQ(ManWorldX(), x);
  EXPECT_FLOAT_EQ(ManWorldY(), y);
  EXPECT_NEAR(Level1.elevator1.x, 600, 0.01);
  EXPECT_NEAR(Level1.elevator1.y, 1036.25, 0.01);
  RunElevator1(10, 149);
  EXPECT_EQ(Level1.elevator1Active, 1) << "a timer of exactly 0 is not over yet";
  EXPECT_EQ(Level1.elevator1Timer, 0);
  // The timer has to go below 0 to end the ride, so it takes this one further update to park the
  // lift.
  RunElevator1(10, 1);
  EXPECT_EQ(Level1.elevator1Active, 0);
  EXPECT_FLOAT_EQ(Level1.elevator1.x, 600);
  EXPECT_FLOAT_EQ(Level1.elevator1.y, 1225);
  EXPECT_EQ(Level1.elevator1.frame, 0);
}

TEST_F(Level1Machines, AnElevatorCarriesOnlyAManWhoseBodyTouchesIt) {
  // His top-left column against the lift's: his body is 16 columns wide, the
  // lift 114; his walking picture reaches 20 columns further right.
  struct Case {
    float dx;
    bool carried;
  };
  // At -16 his body covers the 16 columns just left of the lift, and at -15 its last column
  // touches. At -35 and -20 the wider walking picture would reach the lift, which must not count.
  // On the other side 113 is the lift's last column.
  const Case cases[] = {{-35, false}, {-20, false}, {-16, false}, {-15, true}, {50, true}, {113, true}, {114, false}};
  for (int lift = 1; lift <= 2; ++lift)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "lift " << lift << ", " << c.dx);
      ResetLevel1World();
      SceneSprite& sprite = lift == 1 ? Level1.elevator1 : Level1.elevator2;
      PlaceManInWorld(lift == 1 ? 650 : 320, lift == 1 ? 1189 : 924);
      // He has to stand at the starting place first, since the lift will not set off for a man at
      // most of the offsets tested.
      lift == 1 ? StepElevator1(10) : StepElevator2(10);
      ASSERT_EQ(lift == 1 ? Level1.elevator1Active : Level1.elevator2Active, 1);
      // Level with its floor, beside it or on it, as its first stretch carries.
      PlaceManInWorld(sprite.x + c.dx, sprite.y + static_cast<float>(kElevatorFloorRow) - 45.0f);
      const float y = ManWorldY();
      lift == 1 ? StepElevator1(10) : StepElevator2(10);
      EXPECT_EQ(ManWorldY() != y, c.carried);
    }
}

TEST_F(Level1Machines, AParkedElevatorIsHeldAtItsStartExceptInAnUpdateOfNoTime) {
  PlaceManInWorld(100, 100);
  // Both are put somewhere wrong, with the wrong frame, so that parking shows.
  PlaceSceneSprite(&Level1.elevator1, 10, 20, 1);
  PlaceSceneSprite(&Level1.elevator2, 10, 20, 1);
  StepElevator1(0);
  StepElevator2(0);
  EXPECT_FLOAT_EQ(Level1.elevator1.x, 10);
  EXPECT_FLOAT_EQ(Level1.elevator2.x, 275) << "the second is parked in every update";
  StepElevator1(1);
  EXPECT_FLOAT_EQ(Level1.elevator1.x, 600);
  EXPECT_FLOAT_EQ(Level1.elevator1.y, 1225);
  // With no time passing a ride neither moves nor runs its timer.
  PlaceManInWorld(650, 1189);
  // The starting place is looked at even in an update of no time, so the ride begins with its
  // whole timer left.
  StepElevator1(0);
  EXPECT_EQ(Level1.elevator1Active, 1);
  EXPECT_EQ(Level1.elevator1Timer, kElevatorRide);
  EXPECT_FLOAT_EQ(Level1.elevator1.y, 1225);
}

TEST_F(Level1Machines, TheSecondElevatorLiftsAManTouchingItFourPixelsDeepUpToItsFloor) {
  Level1.elevator2Active = 1;
  // Rising from y 900, its floor's first row at 909: he stands on it at 864.
  struct Case {
    const char* what;
    float manY, after;
  };
  // The expected floor is the one at the update's start, 900 + 9 - 45 = 864, although the lift
  // itself goes on to 899.8. A man too deep rises by 0.357 pixels in the millisecond: from 866
  // that leaves him short of the floor, from 864.2 it would overshoot to 863.84 and stops at 864.
  // At 859 his rows end at 903, four into the lift; at 858 they are three.
  const Case cases[] = {
      {"standing on the floor: he rises with it", 864, 864},
      {"two rows into the floor: lifted faster than the elevator", 866, 866 - 0.35714285f},
      {"half a row into it: onto the floor, no further", 864.2f, 864},
      {"half a row above it: he stands on it", 863.5f, 864},
      {"above the floor, his rectangle's last 4 rows in the elevator's: left to fall", 859, 859},
      {"three rows deep is not touching while it rises", 858, 858},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must begin from the same moment of the ride, because the step changes both the
    // timer and the lift's place.
    Level1.elevator2Timer = 7000;
    PlaceSceneSprite(&Level1.elevator2, 1108, 900, 0);
    PlaceManInWorld(1130, c.manY);
    StepElevator2(1);
    EXPECT_FLOAT_EQ(Level1.elevator2.y, 899.8f);
    EXPECT_NEAR(ManWorldY(), c.after, 0.0001);
  }
  // The ride ends at 1.5 s left, parked.
  Level1.elevator2Timer = 1500;
  // An update that begins at exactly 1500 still belongs to the ride; the next begins at 1490 and
  // parks the lift.
  StepElevator2(10);
  EXPECT_EQ(Level1.elevator2Timer, 1490);
  EXPECT_EQ(Level1.elevator2Active, 1);
  StepElevator2(10);
  EXPECT_EQ(Level1.elevator2Active, 0);
  EXPECT_FLOAT_EQ(Level1.elevator2.y, 960);
}

TEST_F(Level1Machines, SwitchesKeyAndAppleActOnceWithTheirCues) {
  struct Case {
    const char* name;
    SceneSprite* sprite;
    void (*step)();
    std::vector<int> codes;
  };
  // The level is not reset between the cases: the checks after the loop read what all four have
  // left behind. The second switch and the key each send two cues, their own first and then that
  // of the machine they set going.
  const Case cases[] = {
      {"first switch", &Level1.switch1, StepSwitch1, {kCueSwitch1}},
      {"second switch", &Level1.switch2, StepSwitch2, {kCueSwitch2, kCueCaveDoors}},
      {"key", &Level1.key, StepKey, {kCueKey, kCueScrapFalls}},
      {"apple", &Level1.apple, StepApple, {kCueApple}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SentCues().clear();
    PlaceManInWorld(c.sprite->x - 60, c.sprite->y);
    c.step();
    EXPECT_TRUE(SentCues().empty()) << "not touching yet";
    // Ten columns left of the thing and 20 rows above it, his 16 by 45 body overlaps its corner.
    // The second call must add no cue although he is still touching.
    PlaceManInWorld(c.sprite->x - 10, c.sprite->y - 20);
    c.step();
    c.step();
    EXPECT_EQ(SingleSoundCodes(), c.codes);
  }
  EXPECT_EQ(Level1.switch1On, 1);
  EXPECT_EQ(Level1.switch1.frame, 1);
  EXPECT_EQ(Level1.maskEnabled[kMaskRope], 1);
  EXPECT_EQ(Level1.switch2On, 1);
  EXPECT_EQ(Level1.switch2.frame, 1);
  EXPECT_EQ(Level1.hatchTimer, kHatchSlide);
  EXPECT_EQ(Level1.keyTaken, 1);
  EXPECT_EQ(Level1.scrapTimer, kScrapDrop);
  EXPECT_EQ(Level1.appleEaten, 1);
}

TEST_F(Level1Machines, TheKeyBlinksEvery250Ms) {
  // Well away from the key, so that it is not taken and goes on blinking.
  PlaceManInWorld(100, 100);
  for (uint32_t t : {0u, 249u, 250u, 499u, 500u, 750u}) {
    FrameClock = t;
    StepKey();
    EXPECT_EQ(Level1.key.frame, (t % 500) >= 250 ? 1 : 0) << t;
  }
}

// Hatch and heap end where their slide and drop end, whatever the frames.
TEST_F(Level1Machines, HatchAndHeapTakeTheirFinalPlacesAfterAnyHitch) {
  struct Case {
    const char* name;
    std::vector<int32_t> updates;
  };
  // The heap has no run-out loop below, so each case must last at least its one-second drop: the
  // hitch case comes to 199 * 10 + 50 = 2040 ms. That is too short for the six-second slide, which
  // the loop then finishes. In the stalls a single update covers the whole drop, so its end must
  // be set outright and not worked out from the time at the update's start.
  const Case cases[] = {
      {"60 frames a second", std::vector<int32_t>(400, 17)},
      {"a 50 ms hitch in the middle",
       [] {
         std::vector<int32_t> u(200, 10);
         u[30] = 50;
         return u;
       }()},
      {"a one-second stall at the start", {1000}},
      {"a stall longer than the slide", {7000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLevel1World();
    Level1.hatchTimer = kHatchSlide;
    Level1.scrapTimer = kScrapDrop;
    for (int32_t e : c.updates) {
      StepHatch(e);
      StepScrap(e);
      // Checked after each update, since a long one could throw the hatch past its end for a
      // moment even if it came to rest correctly.
      EXPECT_GE(Level1.hatch.x, 1997);
      EXPECT_LE(Level1.hatch.x, 2033);
    }
    // Whatever is left of the slide, run it out.
    while (Level1.hatchTimer != 0) StepHatch(10);
    EXPECT_FLOAT_EQ(Level1.hatch.x, 2033);
    EXPECT_FLOAT_EQ(Level1.scrap.y, 728);
    EXPECT_EQ(Level1.scrapTimer, 0);
  }
  // Part way, the slide goes in whole pixels and the drop starts slowly.
  ResetLevel1World();
  Level1.hatchTimer = kHatchSlide;
  Level1.scrapTimer = kScrapDrop;
  StepHatch(3000);
  StepScrap(100);
  EXPECT_FLOAT_EQ(Level1.hatch.x, 1997);  // the place for the time at the update's start
  StepHatch(10);
  // 3000 ms of the slide had passed when this update began, half of it, so the hatch is 18 of its
  // 36 pixels along.
  EXPECT_FLOAT_EQ(Level1.hatch.x, 2015);
  EXPECT_FLOAT_EQ(Level1.scrap.y, 228);
  StepScrap(100);
  // A tenth of the drop's time has passed: 1 - cos(9 degrees) is about 0.0123, so the heap is some
  // 6 of its 500 pixels down.
  EXPECT_NEAR(Level1.scrap.y, 228 + 500 * (1 - std::cos(0.1 * 3.141592653 * 0.5)), 0.01);
}

TEST_F(Level1Machines, TheLowerBandDragsHimLeftAQuarterPixelAnUpdate) {
  struct Case {
    float wx, wy;
    bool dragged;
  };
  // Both ranges include their ends and are compared with the fraction: x from 398 to 1012, y from
  // 838 to 844. The step takes no elapsed time, so the drag goes by updates and not by
  // milliseconds.
  const Case cases[] = {{398, 838, true},      {1012, 844, true},    {700, 841.5f, true}, {397.9f, 840, false},
                        {1012.1f, 840, false}, {700, 837.9f, false}, {700, 844.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wy);
    PlaceManInWorld(c.wx, c.wy);
    StepEscalatorPush();
    EXPECT_FLOAT_EQ(ManWorldX(), c.dragged ? c.wx - 0.25f : c.wx);
  }
}

TEST_F(Level1Machines, TheBandsSlideAndJumpBack) {
  TestWords strip;
  strip.Make(1000, 7, 0);
  // Each column's colour holds its number, so a pixel read from the screen tells which source
  // column was drawn there.
  for (int x = 0; x < 1000; ++x) strip.Fill(x, 0, x, 6, 0x010000 + static_cast<uint32_t>(x));
  for (Image& band : Level1Images.escalators) band = strip.image;
  Level1.camX = 400;
  Level1.camY = 600;
  struct Case {
    uint32_t clock;
    uint32_t sx1, sx2, sx3;
  };
  // Each band has its own speed and restart. The first starts over every second, 15 at 999 and 0
  // at 1000, while the second runs on to column 354 and starts over at 12000.
  const Case cases[] = {{0, 0, 0, 0}, {999, 15, 29, 24}, {1000, 0, 29, 25}, {11999, 15, 354, 50}, {12000, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    FrameClock = c.clock;
    DrawEscalators();
    EXPECT_EQ(FrameBuffer[(883 - 600) * kScreenWidth + 7], 0x010000 + c.sx1);
    EXPECT_EQ(FrameBuffer[(890 - 600) * kScreenWidth + 7], 0x010000 + c.sx2);
    EXPECT_EQ(FrameBuffer[(912 - 600) * kScreenWidth + 7], 0x010000 + c.sx3);
  }
  // The background is not drawn in this test, so pixels outside the bands keep the 0 from SetUp.
  EXPECT_EQ(FrameBuffer[(883 - 600) * kScreenWidth + 6], 0u) << "the bands start at world x 407";
  EXPECT_EQ(FrameBuffer[(883 - 600) * kScreenWidth + 7 + 614], 0u) << "and are 614 wide";
}

TEST_F(Level1Machines, TheRocketLaunchesOnceAndEndsTheLevelAfterSixSeconds) {
  PlaceManInWorld(1880, 110);
  SeedRandom(99);
  // The generator's state changes when a number is drawn, so comparing it before and after a step
  // tells whether that step shook the rocket.
  uint32_t before = RandomState();
  StepRocket(10);
  EXPECT_EQ(Level1.manHidden, 1);
  EXPECT_EQ(Level1.launchTimer, kLaunchTime - 10);
  EXPECT_EQ(SentCues(), (std::vector<SentCue>{Player("launch", 6000), Single("singlesound", kCueRocket)}));
  EXPECT_EQ(RandomState(), before) << "no shaking yet";
  int shakes = 0, lifted = 0, lastShake = 0;
  while (Control.restartRequested == 0 && shakes + lifted < 1000) {
    before = RandomState();
    StepRocket(10);
    // An update that drew a number is a shake; one that did not, with under a second left, is part
    // of the lift. The quiet updates before the shaking count as neither.
    if (RandomState() != before) {
      ++shakes;
      lastShake = Level1.rocketDy;
      EXPECT_LE(Level1.rocketDy, 0);
      EXPECT_GT(Level1.rocketDy, Level1.launchTimer < 3000 ? -6 : -3);
    } else if (Level1.launchTimer < 1000) {
      ++lifted;
    }
  }
  EXPECT_EQ(shakes, 350) << "one draw an update from 4.5 s to 1 s before the end";
  EXPECT_EQ(lifted, 100);
  // The lift starts from wherever the last shake left the rocket: 100 updates of 10 pixels each
  // come off that offset.
  EXPECT_EQ(Level1.rocketDy, lastShake - 1000) << "the last second lifts it a pixel a millisecond";
  EXPECT_EQ(Control.sceneId, kSceneLevel2);
  EXPECT_EQ(Level1.launchTimer, 0);
  // Its entry again during the launch changes nothing.
  SentCues().clear();
  // He is still at the rocket's entry, and the running timer is what must keep the launch from
  // starting and sending its cues again.
  Level1.launchTimer = 3000;
  StepRocket(10);
  EXPECT_TRUE(SentCues().empty());
}

TEST_F(Level1Machines, RumbleStopsInEveryUpdateOffTheFirstElevator) {
  PlaceManInWorld(100, 100);
  ReleaseRumble();
  EXPECT_EQ(SentCues(), std::vector<SentCue>{Player("rumble", 0)});
  SentCues().clear();
  // From 40 rows above the lift his 45 rows reach 5 into it, so he counts as on it and no stop is
  // sent, even though the lift is parked.
  PlaceManInWorld(Level1.elevator1.x + 10, Level1.elevator1.y - 40);
  ReleaseRumble();
  EXPECT_TRUE(SentCues().empty());
}

}  // namespace
