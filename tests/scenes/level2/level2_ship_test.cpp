#include "scenes/level2/level2_ship.h"

#include <cmath>
#include <limits>

#include "level2_fixture.h"

namespace {

class ShipTest : public Level2Test {
 protected:
  void SetUp() override {
    Level2Test::SetUp();
    ResetShip();
    Level2.gateZoom = 1.0f;
  }
  // The widest distance from the ship of a pixel in this colour, or -1.
  int RingRadius(const RgbColour& colour) {
    const uint32_t word = ColourWord(&colour);
    const int sx = SaturatingTrunc(Level2.shipX), sy = SaturatingTrunc(Level2.shipY);
    double widest = -1;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) == word) widest = std::max(widest, std::hypot(x - sx, y - sy));
    return static_cast<int>(std::lround(widest));
  }
};

TEST_F(ShipTest, MovesAlongItsHeadingAndWrapsOnceAtEachEdge) {
  struct Case {
    float x, y, heading, thrust;
    int dt;
    float wantX, wantY;
  } cases[] = {
      {400, 300, 0, 10, 10, 400, 295},        // nose up: up the screen
      {400, 300, 0, -10, 10, 400, 305},       // reverse
      {400, 300, kPi / 2, 20, 10, 410, 300},  // a quarter turn clockwise: to the right
      {799, 300, kPi / 2, 20, 10, 9, 300},    // off the right edge, in at the left
      {400, 2, 0, 20, 10, 400, 592},          // off the top
      {400, 300, 0, 2e9f, 10, 400, 0},        // many screens in one update still lands on it
  };
  for (const Case& c : cases) {
    Level2.shipX = c.x;
    Level2.shipY = c.y;
    Level2.heading = c.heading;
    Level2.thrust = c.thrust;
    MoveShip(c.dt);
    EXPECT_NEAR(Level2.shipX, c.wantX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(Level2.shipY, c.wantY, c.thrust > 1e6f ? 600 : 1e-3) << c.x << "," << c.y;
    EXPECT_TRUE(Level2.shipX >= 0 && Level2.shipX < 800 && Level2.shipY >= 0 && Level2.shipY < 600);
  }
}

TEST_F(ShipTest, HeadingTurnsWithTheRateAndStaysWithinATurn) {
  Level2.turnRate = 1.0f;
  MoveShip(100);
  EXPECT_FLOAT_EQ(Level2.heading, 0.5f);
  Level2.heading = kTwoPi - 0.1f;
  MoveShip(100);
  EXPECT_NEAR(Level2.heading, 0.4f, 1e-5);
  Level2.turnRate = -1.0f;
  Level2.heading = -kTwoPi + 0.5f;
  MoveShip(100);
  EXPECT_EQ(Level2.heading, 0.0f) << "reaching -2 pi exactly goes to 0";
  // A turn rate from a wild position turns many times in one update.
  Level2.turnRate = 1e6f;
  MoveShip(100);
  EXPECT_GT(Level2.heading, -kTwoPi);
  EXPECT_LT(Level2.heading, kTwoPi);
  // Point-to-fly: only the steering sets the heading.
  SetSteeringStyle(kSteerPointToFly);
  Level2.heading = 1.0f;
  MoveShip(100);
  EXPECT_EQ(Level2.heading, 1.0f);
}

TEST_F(ShipTest, TheHitPeriodEndsAfterItsTimeAndAsksForTheJetsOff) {
  Level2.hit = true;
  Level2.hitTimer = 400;
  SoundPlay(kSoundBang, 100, 1);
  MoveShip(399);
  EXPECT_TRUE(Level2.hit);
  EXPECT_FALSE(Level2.jetsOffPending);
  MoveShip(1);
  EXPECT_FALSE(Level2.hit);
  EXPECT_EQ(Level2.hitTimer, 0);
  EXPECT_TRUE(Level2.jetsOffPending);
  EXPECT_FALSE(Looping(kSoundBang));
}

TEST_F(ShipTest, TheShieldEndsWhenItsTimeIsUpAndItsPhaseStaysWithinATurn) {
  Level2.shieldOn = true;
  Level2.shieldDuration = 1500;
  SoundPlay(kSoundShield, 25, 1);
  MoveShip(1499);
  EXPECT_TRUE(Level2.shieldOn);
  MoveShip(1);
  EXPECT_FALSE(Level2.shieldOn);
  EXPECT_FALSE(Looping(kSoundShield));
  // A day of shield in 10 ms steps: the elapsed time stops at its end, the
  // phase keeps moving by the same step.
  Level2.shieldOn = true;
  Level2.shieldDuration = std::numeric_limits<int32_t>::max();
  Level2.shieldElapsed = std::numeric_limits<int32_t>::max() - 5;
  Level2.shieldPhase = kTwoPi - 0.01f;
  MoveShip(10);
  EXPECT_EQ(Level2.shieldElapsed, std::numeric_limits<int32_t>::max());
  EXPECT_NEAR(Level2.shieldPhase, 10 * kPi / 4 * 0.01f - 0.01f, 1e-6);
}

TEST_F(ShipTest, FlameTipsGrowWithThrustAndTurn) {
  struct Case {
    float thrust, turnRate;
    int draws[3];  // r for the three rear (or two front) tips
    int tips[3];
  } cases[] = {
      {3, 0, {2, 2, 2}, {20, 22, 20}},       // below 4: u = 0
      {8, 0, {0, 1, 2}, {22, 25, 24}},       // u = 4
      {8, 0.1f, {0, 0, 0}, {24, 24, 22}},    // a right turn lengthens the rear-left tip by 2
      {8, -0.04f, {0, 0, 0}, {22, 24, 22}},  // too small a turn to show
      {-8, 0, {1, 2, 0}, {-2, -3, 0}},       // front: 3 - (r % 3 + u)
      {-8, 0.1f, {0, 0, 0}, {-1, -3, 0}},    // a right turn moves the front-right tip up
      {-8, -0.15f, {0, 0, 0}, {-4, -1, 0}},
  };
  for (const Case& c : cases) {
    Level2.thrust = c.thrust;
    Level2.turnRate = c.turnRate;
    // The hull draws no random values: the flames take the next ones.
    uint32_t state = 0;
    SeedRandom(state);
    int n = c.thrust > 0 ? 3 : 2;
    // Find a seed whose next draws give the wanted remainders.
    for (;; ++state) {
      SeedRandom(state);
      bool ok = true;
      for (int k = 0; k < n && ok; ++k) ok = NextRandom() % 3 == c.draws[k];
      if (ok) break;
    }
    SeedRandom(state);
    DrawShip();
    if (c.thrust > 0) {
      EXPECT_EQ(Level2.rearFlame[kRearTipLeft], c.tips[0]) << c.thrust << " " << c.turnRate;
      EXPECT_EQ(Level2.rearFlame[kRearTipMiddle], c.tips[1]) << c.thrust << " " << c.turnRate;
      EXPECT_EQ(Level2.rearFlame[kRearTipRight], c.tips[2]) << c.thrust << " " << c.turnRate;
    } else {
      EXPECT_EQ(Level2.frontFlame[kFrontTipLeft], c.tips[0]) << c.thrust << " " << c.turnRate;
      EXPECT_EQ(Level2.frontFlame[kFrontTipRight], c.tips[1]) << c.thrust << " " << c.turnRate;
    }
  }
}

TEST_F(ShipTest, NoThrustDrawsNoFlameAndNoRandomValue) {
  const uint32_t before = RandomState();
  DrawShip();
  EXPECT_EQ(RandomState(), before);
  EXPECT_EQ(CountPixels(0xBFFF00), 0);
  Level2.thrust = 1;
  DrawShip();
  EXPECT_GT(CountPixels(0xBFFF00), 0);
}

TEST_F(ShipTest, AShipAtAnEdgeShowsAgainAtTheOppositeOne) {
  struct Case {
    float x, y;
    bool left, right, top, bottom;  // is hull colour seen near that edge
  } cases[] = {
      {10, 300, true, true, false, false},                                   // the copy at 810 shows at the right edge
      {790, 300, true, true, false, false},                                  // the copy at -10
      {32, 300, true, false, false, false},                                  // 32 - 32 is not below 0: no copy
      {768, 300, true, true, false, false},                                  // 768 + 32 reaches 800: a copy at -32
      {400, 5, false, false, true, true},   {5, 5, true, true, true, true},  // edge copies but no corner copy
  };
  for (const Case& c : cases) {
    FillFrame(0);
    Level2.shipX = c.x;
    Level2.shipY = c.y;
    DrawShip();
    auto seen = [&](int x0, int x1, int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (Pixel(x, y) != 0) return true;
      return false;
    };
    EXPECT_EQ(seen(0, 4, 0, 600), c.left) << c.x << "," << c.y;
    EXPECT_EQ(seen(796, 800, 0, 600), c.right) << c.x << "," << c.y;
    EXPECT_EQ(seen(0, 800, 0, 4), c.top) << c.x << "," << c.y;
    EXPECT_EQ(seen(0, 800, 596, 600), c.bottom) << c.x << "," << c.y;
    if (c.x < 10 && c.y < 10) {
      EXPECT_FALSE(seen(780, 800, 580, 600)) << "no diagonal copy";
    }
  }
}

TEST_F(ShipTest, ShieldRingsGrowInShrinkOutAndWobble) {
  struct Case {
    int elapsed, duration;
    float phase;
    int ring0;  // radius of ring 0 (offset 0): truncate(10 sin(phase) + c)
  } cases[] = {
      {500, 10000, 0, 30},                                   // growing in: 500 * 60 / 1000
      {999, 1500, 0, 59},          {1000, 1500, 0, 30},      // left 500: shrinking
      {5000, 10000, 0, 60},        {5000, 10000, 1.0f, 68},  // wobble: 10 sin 1 = 8.4
      {5000, 10000, -kPi / 2, 50},
  };
  for (const Case& c : cases) {
    FillFrame(0);
    Level2.shieldElapsed = c.elapsed;
    Level2.shieldDuration = c.duration;
    Level2.shieldPhase = c.phase;
    // The draws that decide each octant: these seeds let ring 0 show.
    SeedRandom(7);
    DrawShield();
    EXPECT_EQ(RingRadius(ShieldColours[0]), c.ring0) << c.elapsed << "/" << c.duration;
  }
}

TEST_F(ShipTest, TheShieldsDensityDoesNotOverflowAfterLongContact) {
  Level2.shieldOn = true;
  Level2.shieldElapsed = 5000;
  Level2.shieldDuration = std::numeric_limits<int32_t>::max();
  // With the ring count in 32 bits, left * 32 wraps negative and the rings
  // would all but vanish; at most 192 + 62 every octant draw below 192 shows.
  int drawn = 0;
  for (int n = 0; n < 20; ++n) {
    FillFrame(0);
    DrawShield();
    drawn += CountPixels(ColourWord(&ShieldColours[0])) > 0;
  }
  EXPECT_EQ(drawn, 20);
}

TEST_F(ShipTest, AStartSwitchesTheShieldOffAndKeepsTheHit) {
  Level2.shieldOn = true;
  Level2.shieldElapsed = 700;
  Level2.hit = true;
  Level2.hitTimer = 250;
  Level2.shipX = 12;
  ResetShip();
  EXPECT_FALSE(Level2.shieldOn);
  EXPECT_EQ(Level2.shieldElapsed, 700);
  EXPECT_TRUE(Level2.hit);
  EXPECT_EQ(Level2.hitTimer, 250);
  EXPECT_EQ(Level2.shipX, 400.0f);
  EXPECT_EQ(Level2.shipScale, 4.0f);
}

}  // namespace
