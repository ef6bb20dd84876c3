/*
 * Puts the player at chosen positions, runs one steering pass for each and compares the turn rate,
 * thrust, heading and thruster sounds left behind. Most expectations are worked out from the
 * offset to a centre of 128, 128 with a dead zone of 8 on either side. Level2 carries the steering
 * from pass to pass, so several tests stand twice: the first pass sets values and the second shows
 * whether they are kept, pushed or replaced.
 */
#include "scenes/level2/level2_steering.h"

#include <cmath>

#include "level2_fixture.h"

namespace {

constexpr float kRightAngleRate = kPi / 304.0f;

class SteeringTest : public Level2Test {
 protected:
  void Stand(float x, float y) {
    PlayerPosition.x = x;
    PlayerPosition.y = y;
    SteerShip();
  }
};

// Right of the centre 137 - 128 - 8 leaves 1, while on the left 119 - 128 counts in full as -9.
// Forward thrust is the rest divided by 4, so y = 0 gives (128 - 8) / 4 = 30; reverse divides by
// 6, so y = 255 gives -119 / 6 = -19.
TEST_F(SteeringTest, RotateAndThrustReadsTheOffsetOutsideTheDeadZone) {
  struct Case {
    float px, py;
    float turnRate, thrust;
  } cases[] = {
      {128, 128, 0, 0},
      {120, 136, 0, 0},                     // both just inside the dead zone
      {119, 128, -9 * kRightAngleRate, 0},  // left turn has no dead-zone offset
      {137, 128, 1 * kRightAngleRate, 0},   // right turn subtracts it
      {255, 128, 119 * kRightAngleRate, 0},
      {128, 119, 0, 0},  // 1 / 4 truncates
      {128, 116, 0, 1},
      {128, 0, 0, 30},
      {128, 137, 0, 0},  // -1 / 6 truncates
      {128, 142, 0, -1},
      {128, 255, 0, -19},
      {137.9f, 119.9f, 1 * kRightAngleRate, 0},  // the position is truncated first: 137, 119
  };
  for (const Case& c : cases) {
    Stand(c.px, c.py);
    EXPECT_FLOAT_EQ(Level2.turnRate, c.turnRate) << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(Level2.thrust, c.thrust) << c.px << "," << c.py;
  }
}

TEST_F(SteeringTest, TheCalibrationCentreMovesTheDeadZone) {
  PlayerCentre = CentrePoint{100.0f, 200.0f};
  // Across, 128 - 100 - 8 = 20; forward, (200 - 150 - 8) / 4 = 10 after truncation.
  Stand(128, 150);
  EXPECT_FLOAT_EQ(Level2.turnRate, 20 * kRightAngleRate);
  EXPECT_FLOAT_EQ(Level2.thrust, 10);
}

// A full turn is 512 steps. The expected angles hold the function's own rounding: (10, 10) gives
// 63, not the exact 64, and (10, 0) gives 511, not 0.
TEST_F(SteeringTest, Angle512FindsTheDirectionInEachQuadrant) {
  struct Case {
    int dx, dy, angle;
  } cases[] = {
      {10, 0, 511},  {10, 10, 63},  {10, -10, 448}, {-10, -10, 319}, {-10, 10, 193}, {0, 10, 129},
      {0, -10, 383}, {-10, 0, 256}, {100, 1, 0},    {1, 100, 126},   {30, 40, 74},   {-30, 40, 182},
  };
  for (const Case& c : cases) EXPECT_EQ(Angle512(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST_F(SteeringTest, PointToFlyHeadsAlongTheOffsetAndHoldsInsideTheDeadZone) {
  SetSteeringStyle(kSteerPointToFly);
  Stand(128 + 30, 128 + 40);
  // The offset 30, 40 is 50 long, and its angle is the 74 from the table above. The heading adds a
  // quarter turn to it.
  EXPECT_FLOAT_EQ(Level2.thrust, 50 * 0.125f);
  EXPECT_FLOAT_EQ(Level2.heading, static_cast<float>(74 * (2.0 * kPi) / 512.0 + kPi / 2.0));
  // Either axis inside 8 keeps what was set.
  Stand(128 + 7, 128 + 100);
  EXPECT_FLOAT_EQ(Level2.thrust, 50 * 0.125f);
  Stand(128 - 100, 128 - 7);
  EXPECT_FLOAT_EQ(Level2.heading, static_cast<float>(74 * (2.0 * kPi) / 512.0 + kPi / 2.0));
  EXPECT_FLOAT_EQ(Level2.turnRate, 0.0f);
}

TEST_F(SteeringTest, ACalibrationFreezesTheSteering) {
  // Both values are nonzero here, so the centre position below would visibly clear them if
  // steering still ran.
  Stand(200, 60);
  const float turn = Level2.turnRate, thrust = Level2.thrust;
  Control.bannerShown = 1;
  Stand(128, 128);
  EXPECT_EQ(Level2.turnRate, turn);
  EXPECT_EQ(Level2.thrust, thrust);
}

TEST_F(SteeringTest, AHitPushesTheSteeringWithOneRandomDrawAPass) {
  Level2.hit = true;
  Level2.pushX = 0.5f;
  Level2.pushY = -1.0f;
  SeedForNext(27);  // 27 % 20 = 7
  Stand(128, 116);
  EXPECT_FLOAT_EQ(Level2.turnRate, kPi / 4.0f * 0.5f);
  // The position alone gives a thrust of 1; the push of -1 times the drawn 7 is added to it.
  EXPECT_FLOAT_EQ(Level2.thrust, 1.0f - 7.0f);
}

TEST_F(SteeringTest, InPointToFlyTheHitsPushDoesNotPileUpPassAfterPass) {
  SetSteeringStyle(kSteerPointToFly);
  Stand(128 + 30, 128 + 40);
  Level2.hit = true;
  Level2.pushX = 1.0f;
  Level2.pushY = 1.0f;
  for (int pass = 0; pass < 50; ++pass) {
    // Each pass uses up a draw, so the generator is seeded again to give 19 every time. A push
    // added to the stored thrust would show 6.25 + 38 on the second pass.
    SeedForNext(19);
    Stand(128, 128);  // inside the dead zone: steering is not recomputed
    EXPECT_FLOAT_EQ(Level2.thrust, 6.25f + 19.0f) << pass;
    EXPECT_FLOAT_EQ(Level2.turnRate, kPi / 4.0f) << pass;
  }
  Level2.hit = false;
  Stand(128, 128);
  // The dead zone computes nothing new, so the thrust from before the hit must have been kept
  // apart from the pushed one.
  EXPECT_FLOAT_EQ(Level2.thrust, 6.25f);
}

TEST_F(SteeringTest, ThrusterLoopsFollowTheSignOfTheThrust) {
  Stand(128, 60);
  EXPECT_TRUE(Looping(kSoundAirfront));
  EXPECT_FALSE(Looping(kSoundAirback));
  Stand(128, 200);
  EXPECT_FALSE(Looping(kSoundAirfront)) << "forward stops before reverse starts";
  EXPECT_FALSE(Sounding(kSoundAirfront));
  EXPECT_TRUE(Looping(kSoundAirback));
  Stand(128, 128);
  EXPECT_FALSE(Looping(kSoundAirfront));
  EXPECT_FALSE(Looping(kSoundAirback));
  EXPECT_FALSE(Sounding(kSoundAirback));
}

TEST_F(SteeringTest, ThrusterVolumeStaysWithinTheLibrarysRange) {
  struct Case {
    float thrust;
    // The volume is twice the thrust, truncated and held at 100, even for a thrust far beyond any
    // int.
    int volume;
  } cases[] = {{0.4f, 0}, {1, 2}, {30, 60}, {50, 100}, {51, 100}, {128, 100}, {1e9f, 100}};
  for (const Case& c : cases) EXPECT_EQ(ThrusterVolume(c.thrust), c.volume) << c.thrust;
}

}  // namespace
