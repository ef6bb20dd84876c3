#include "scenes/level2/level2_rocks.h"

#include <cmath>

#include "level2_fixture.h"
#include "scenes/level2/level2_ship.h"

namespace {

class RocksTest : public Level2Test {
 protected:
  void SetUp() override {
    Level2Test::SetUp();
    ResetShip();
    // Every rock far away unless a test places it.
    for (Rock& rock : Level2.rocks) rock = Rock{5000, 5000, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < kRockKinds; ++k) {
      pictures_[k] = TestPicture::Words(20, 30, 0xFF808080u);
      Level2Pictures.rocks[k] = pictures_[k].image;
    }
  }
  Rock& Place(int i, float x, float y, float vx = 0, float vy = 0) {
    Rock& rock = Level2.rocks[i];
    rock.x = x;
    rock.y = y;
    rock.vx = vx;
    rock.vy = vy;
    rock.kind = static_cast<uint8_t>(i % kRockKinds);
    return rock;
  }
  TestPicture pictures_[kRockKinds];
};

TEST_F(RocksTest, RandomSpeedsAreRealFractionsOfTheDraw) {
  struct Case {
    int r;
    float speed;
  } cases[] = {{0, -1.0f}, {511, -1.0f / 512}, {512, 0.0f}, {1023, 511.0f / 512}, {1024 + 768, 0.5f}};
  for (const Case& c : cases) {
    SeedForNext(c.r);
    EXPECT_EQ(RandomUnitSpeed(), c.speed) << c.r;
  }
}

TEST_F(RocksTest, SpawnsOutsideTheScreensColumnsWithSpeedsAndSpinInRange) {
  for (int n = 0; n < 2000; ++n) {
    SpawnRock(n % kRockCount);
    const Rock& rock = Level2.rocks[n % kRockCount];
    EXPECT_FALSE(rock.x >= 0 && rock.x < 800) << rock.x;
    EXPECT_TRUE(rock.x >= -1536 && rock.x < 1536);
    EXPECT_TRUE(rock.y >= -1024 && rock.y < 1024);
    EXPECT_TRUE(rock.vx >= -1 && rock.vx < 1 && rock.vy >= -1 && rock.vy < 1);
    EXPECT_TRUE(rock.spin >= -0.0628319f && rock.spin < -0.0314f) << rock.spin;
    EXPECT_TRUE(rock.angle >= 0 && rock.angle < kTwoPi);
    EXPECT_EQ(rock.kind, (n % kRockCount) % 10);
  }
  // The shifted bands: 0..399 moves 600 left, 400..799 600 right.
  struct Case {
    int r;
    float x;
  } bands[] = {{1536, -600}, {1935, -201}, {1936, 1000}, {2335, 1399}, {2336, 800}, {0, -1536}};
  for (const Case& c : bands) {
    SeedForNext(c.r);
    SpawnRock(0);
    EXPECT_EQ(Level2.rocks[0].x, c.x) << c.r;
  }
}

TEST_F(RocksTest, RocksDriftSpinAndWrapAtTheWorldsEdges) {
  struct Case {
    float x, y, vx, vy;
    int dt;
    float wantX, wantY;
  } cases[] = {
      {0, 1024.0f, 0, 0.5f, 10, 0, -1023.5f},  // 1024.5 is past the edge
      {0, 1023.5f, 0, 0.5f, 10, 0, 1024.0f},   // exactly 1024 stays
      {-1536, 0, -1, 0, 10, 1535, 0},
      {0, 0, 1e6f, -1e6f, 1000, 256, -256},  // many worlds in one update
  };
  for (const Case& c : cases) {
    Place(0, c.x, c.y, c.vx, c.vy);
    MoveRocks(c.dt);
    EXPECT_NEAR(Level2.rocks[0].x, c.wantX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(Level2.rocks[0].y, c.wantY, 1e-3) << c.x << "," << c.y;
  }
  Rock& rock = Place(1, 0, 0);
  rock.spin = -0.05f;
  rock.bounceCooldown = 30;
  MoveRocks(40);
  EXPECT_FLOAT_EQ(rock.angle, -0.05f);
  EXPECT_EQ(rock.bounceCooldown, 0);
}

TEST_F(RocksTest, NearAndOnScreenBounds) {
  struct Case {
    float x, y;
    bool near, on;
  } cases[] = {{0, 0, true, true},        {799.9f, 599.9f, true, true}, {800, 300, true, false},
               {-100, -100, true, false}, {-100.1f, 0, false, false},   {900, 300, false, false},
               {400, 699.9f, true, false}};
  for (const Case& c : cases) {
    Place(0, c.x, c.y);
    EXPECT_EQ(RockNearScreen(0), c.near) << c.x << "," << c.y;
    EXPECT_EQ(RockOnScreen(0), c.on) << c.x << "," << c.y;
  }
}

TEST_F(RocksTest, ARockHitsTheUnshieldedShipOnceAndPushesIt) {
  // Radius of a 20 x 30 picture: sqrt(10^2 + 15^2) = 18.03; a hit within 34.03.
  Place(3, 400 + 34, 300, 0.25f, -0.5f);
  Place(4, 400, 300, 0.9f, 0.9f);  // a later rock finds the hit already set
  CollideShipWithRocks();
  EXPECT_TRUE(Level2.hit);
  EXPECT_EQ(Level2.hitTimer, 400);
  EXPECT_EQ(Level2.pushX, 0.25f);
  EXPECT_EQ(Level2.pushY, -0.5f);
  EXPECT_TRUE(Looping(kSoundBang));
  EXPECT_EQ(Level2.rocks[3].vx, 0.25f) << "the rock itself goes on";

  Level2.hit = false;
  Place(3, 400 + 35, 300);
  Place(4, 5000, 5000);
  CollideShipWithRocks();
  EXPECT_FALSE(Level2.hit) << "35 px is out of reach";
  // Exactly on the ship, whatever the picture's size.
  Level2Pictures.rocks[3] = Image{};
  Place(3, 400, 300);
  CollideShipWithRocks();
  EXPECT_TRUE(Level2.hit);
}

TEST_F(RocksTest, TheShieldThrowsRocksBackAndSpeedsUpThoseLeaving) {
  Level2.shieldOn = true;
  struct Case {
    float x, y, vx, vy;
    float wantVx, wantVy;
  } cases[] = {
      {380, 300, 0.5f, 0, -0.5f, -0},   // left of the ship, coming in: turned round
      {380, 300, -0.5f, 0, -1.0f, -0},  // left, leaving: doubled
      {420, 300, 0.5f, 0, 0.75f, -0},   // right, leaving: 1.5 times
      {420, 300, -0.5f, 0, 0.5f, -0},   // right, coming in: turned round
      {400, 280, 0, 0.5f, -0, -0.5f},   // above, coming in
      {400, 320, 0, 0.5f, -0, 0.75f},   // below, leaving
  };
  for (const Case& c : cases) {
    Rock& rock = Place(0, c.x, c.y, c.vx, c.vy);
    rock.bounceCooldown = 0;
    CollideShipWithRocks();
    EXPECT_FLOAT_EQ(rock.vx, c.wantVx) << c.x << "," << c.y << " " << c.vx;
    EXPECT_FLOAT_EQ(rock.vy, c.wantVy) << c.x << "," << c.y << " " << c.vy;
    EXPECT_EQ(rock.bounceCooldown, 100);
    EXPECT_FALSE(Level2.hit);
  }
  // While cooling down the rock overlaps the shield without effect; 100 ms later it bounces again.
  Rock& rock = Place(0, 420, 300, 0.5f, 0);
  rock.bounceCooldown = 100;
  CollideShipWithRocks();
  EXPECT_EQ(rock.vx, 0.5f);
  rock.vx = 0;  // keep it in place while the time passes
  MoveRocks(100);
  rock.vx = 0.5f;
  CollideShipWithRocks();
  EXPECT_EQ(rock.vx, 0.75f);
}

TEST_F(RocksTest, ArcsJoinRocksOfOneKindWithinReachWithOneOnTheScreen) {
  struct Case {
    float x0, y0, x1, y1;
    int second;  // index of the other rock: same kind as 0 when a multiple of 10
    bool arc;
  } cases[] = {
      {799, 100, 799 + 449, 100, 10, true}, {799, 100, 799 + 450, 100, 10, false},
      {-1, 100, -300, 100, 10, false},  // both just off the screen
      {400, 300, 410, 300, 11, false},  // different kinds, however close
      {400, 300, 700, 500, 20, true},
  };
  for (const Case& c : cases) {
    Level2Test::SetUp();
    for (Rock& rock : Level2.rocks) rock = Rock{5000, 5000, 0, 0, 0, 0, 0, 0};
    Place(0, c.x0, c.y0);
    Place(c.second, c.x1, c.y1);
    Level2.shipX = 5000;  // no shield pickup here
    DrawArcs();
    EXPECT_EQ(Looping(kSoundElectricity), c.arc) << c.x0 << " .. " << c.x1;
    EXPECT_EQ(CountPixels(0) < kScreenPixels, c.arc && c.x0 >= 0) << c.x0 << " .. " << c.x1;
  }
  // The first frame without an arc stops the sound.
  for (Rock& rock : Level2.rocks) rock = Rock{5000, 5000, 0, 0, 0, 0, 0, 0};
  DrawArcs();
  EXPECT_FALSE(Looping(kSoundElectricity));
}

TEST_F(RocksTest, FlyingThroughAnArcGivesAShieldOfItsContactTime) {
  Place(0, 300, 300);
  Place(10, 500, 300);
  Level2.shipX = 400;
  Level2.shipY = 300;
  Level2.shieldDuration = 90000;  // left over from earlier shields
  DrawArcs();
  EXPECT_TRUE(Level2.shieldOn);
  EXPECT_EQ(Level2.shieldElapsed, 0);
  EXPECT_EQ(Level2.shieldDuration, 1500) << "both orders of the pair, 750 each, from 0";
  EXPECT_TRUE(Looping(kSoundShield));
  Level2.shieldElapsed = 200;
  DrawArcs();
  EXPECT_EQ(Level2.shieldDuration, 3000) << "a running shield is extended";
  EXPECT_EQ(Level2.shieldElapsed, 200);

  // Off the line by more than the thin ellipse allows: no shield.
  Level2 = Level2State{};
  Place(0, 300, 300);
  Place(10, 500, 300);
  Level2.shipX = 400;
  Level2.shipY = 308;
  DrawArcs();
  EXPECT_FALSE(Level2.shieldOn);
  // During a hit no shield is picked up.
  Level2.shipY = 300;
  Level2.hit = true;
  DrawArcs();
  EXPECT_FALSE(Level2.shieldOn);
}

TEST_F(RocksTest, LightningRunsOverThreeJaggedPathsBetweenFixedEnds) {
  const uint32_t before = RandomState();
  DrawLightning(100, 100, 300, 100, 9);
  EXPECT_EQ(DrawsBetweenStates(before, RandomState()), 4 * 8 * 2) << "the ends are not moved";
  EXPECT_NE(Pixel(100, 100), 0u);
  EXPECT_NE(Pixel(300, 100), 0u);
  // Every point lies within 8 of the straight line, more or less.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (Pixel(x, y) != 0) {
        EXPECT_TRUE(std::abs(y - 100) <= 9 && x >= 90 && x <= 310) << x << "," << y;
      }
}

}  // namespace
