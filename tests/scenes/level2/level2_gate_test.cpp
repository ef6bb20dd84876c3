/*
 * Puts the gate of level 2 into a chosen stage by writing the shared Level2 state, runs the gate's
 * calls and reads back state, sounds, pixels or random draws. The stages follow one another: loose
 * pieces, all collected, gateSpread falling to 0, open, then the fly-in with gateZoom growing.
 * Time is only the milliseconds handed to UpdateGate, so no test waits. The spawn test at the end
 * does without the fixture and sets up Level2 and the seed itself.
 */
#include "scenes/level2/level2_gate.h"

#include <cmath>
#include <cstdlib>

#include "level2_fixture.h"
#include "scenes/level2/level2_ship.h"

namespace {

class GateTest : public Level2Test {
 protected:
  void SetUp() override {
    // The base goes first: it clears Level2 and seeds the generator, which would undo both resets
    // if it ran after them.
    Level2Test::SetUp();
    ResetShip();
    ResetGate();
  }
  // Sets only the flags and leaves gateComplete alone, so a test can watch DrawGate notice the
  // complete set.
  void CollectAll() {
    for (GatePiece& piece : Level2.pieces) piece.collected = true;
  }
  // Assembled and open, the ship away from the centre.
  void OpenGate() {
    CollectAll();
    Level2.gateComplete = true;
    Level2.gateSpread = 0.0f;
    Level2.shipX = 100;
  }
};

TEST_F(GateTest, PiecesStartOffTheScreenAtOneToTwoPixelsPer10Ms) {
  for (int n = 0; n < 500; ++n) {
    ResetGate();
    for (const GatePiece& piece : Level2.pieces) {
      EXPECT_FALSE(piece.x >= 0 && piece.x < 800 && piece.y >= 0 && piece.y < 600) << piece.x << "," << piece.y;
      EXPECT_TRUE(std::fabs(piece.vx) >= 1 && std::fabs(piece.vx) <= 2) << piece.vx;
      EXPECT_TRUE(std::fabs(piece.vy) >= 1 && std::fabs(piece.vy) <= 2) << piece.vy;
      EXPECT_EQ(piece.scale, 5.0f);
      EXPECT_FALSE(piece.collected);
    }
    EXPECT_GT(Level2.pieces[0].spin, 0);
    EXPECT_LT(Level2.pieces[1].spin, 0);
  }
  EXPECT_EQ(Level2.gateSpread, 6.0f);
  EXPECT_EQ(Level2.gateZoom, 1.0f);
}

// The offset is cut to whole pixels, then measured as a circle: 23.9 counts as 23 and hits, (16,
// 16) is 22.6 away and hits, (17, 17) is 24.04 away and misses.
TEST_F(GateTest, APieceIsCollectedWithin23PixelsAfterTruncation) {
  struct Case {
    float dx, dy;
    bool collected;
  } cases[] = {{23, 0, true}, {23.9f, 0, true}, {24, 0, false}, {-23.9f, 0, true}, {16, 16, true}, {17, 17, false}};
  for (const Case& c : cases) {
    ResetGate();
    Level2.pieces[2].x = Level2.shipX + c.dx;
    Level2.pieces[2].y = Level2.shipY + c.dy;
    CollectPieces();
    EXPECT_EQ(Level2.pieces[2].collected, c.collected) << c.dx << "," << c.dy;
  }
}

TEST_F(GateTest, LoosePiecesDriftAndWrapCollectedOnesStay) {
  GatePiece& piece = Level2.pieces[0];
  // Speeds are per 10 ms, so 100 ms moves x from 1020 to 1035 and y from -760 to -775; both are
  // past an edge and come back a world's width or height away. Spin is the turn in 40 ms, hence
  // the factor 0.025.
  piece = GatePiece{1020, -760, 1.5f, -1.5f, false, 5, 0, 0.06283186f};
  UpdateGate(100);
  EXPECT_FLOAT_EQ(piece.x, 1035 - 2048);
  EXPECT_FLOAT_EQ(piece.y, -775 + 1536);
  EXPECT_FLOAT_EQ(piece.angle, 0.06283186f * 100 * 0.025f);
  Level2.pieces[1].collected = true;
  const float x = Level2.pieces[1].x;
  UpdateGate(100);
  EXPECT_EQ(Level2.pieces[1].x, x);
}

TEST_F(GateTest, TheFourthPieceClosesTheGateOnceAndItOpensAfter3000Ms) {
  SoundPlay(kSoundBacksnd, 50, 1);
  Level2.shipX = 100;  // away from the centre, or it would fly in at once
  CollectAll();
  DrawGate();
  EXPECT_TRUE(Level2.gateComplete);
  EXPECT_FALSE(Looping(kSoundBacksnd));
  EXPECT_TRUE(Sounding(kSoundGateclosing));
  const ChannelHandle closing = SoundBank[kSoundGateclosing].channel;
  UpdateGate(0);  // a frame without time passing
  DrawGate();
  EXPECT_EQ(SoundBank[kSoundGateclosing].channel, closing) << "the closing sound plays only once";

  int updates = 0;
  // The spread falls by 0.002 a ms, so 6 takes 3000 ms or 150 updates of 20 ms; repeated float
  // subtraction may shift that by one. The cap of 1000 ends the loop if the gate never opens.
  while (Level2.gateSpread > 0 && updates < 1000) {
    UpdateGate(20);
    ++updates;
  }
  EXPECT_NEAR(updates, 150, 1);
  EXPECT_EQ(Level2.gateSpread, 0.0f);
  EXPECT_TRUE(Looping(kSoundGateopenbg));
  EXPECT_TRUE(Sounding(kSoundGateopen));
}

TEST_F(GateTest, ASpreadThatLandsExactlyOnZeroOpensTheGateWithItsSounds) {
  CollectAll();
  Level2.gateComplete = true;
  // Exactly one update's worth of closing, so the spread becomes 0 without going below it. Opening
  // must not depend on a negative spread.
  Level2.gateSpread = 0.002f * 20;
  Level2.shipX = 100;
  UpdateGate(20);
  EXPECT_EQ(Level2.gateSpread, 0.0f);
  EXPECT_TRUE(Looping(kSoundGateopenbg));
  EXPECT_TRUE(Sounding(kSoundGateopen));
}

TEST_F(GateTest, TheOpenGateTurnsAndItsPiecesGrowToEight) {
  OpenGate();
  UpdateGate(1000);
  EXPECT_NEAR(Level2.gateAngle, kPi / 2, 1e-5);
  // Scale grows by 0.002 a ms from 5: 7 after one second, and 9 after two if it were not held at
  // 8.
  EXPECT_FLOAT_EQ(Level2.pieces[3].scale, 7.0f);
  UpdateGate(1000);
  EXPECT_FLOAT_EQ(Level2.pieces[3].scale, 8.0f);
  // Days later the angle is still small and the pictures' pulse unchanged.
  Level2.gateAngle = 4 * kPi - 0.001f;
  // Ten ms add 0.0157 to the angle, which passes 4 pi by 0.0147; only a wrapped angle is below
  // 0.02.
  UpdateGate(10);
  EXPECT_LT(Level2.gateAngle, 0.02f);
}

TEST_F(GateTest, TheShipEntersOnlyStrictlyInsideTheCentreBox) {
  struct Case {
    float x, y;
    bool enters;
  } cases[] = {{400, 300, true},       {390, 300, false}, {390.5f, 300, true}, {410, 300, false},
               {409.9f, 309.9f, true}, {400, 290, false}, {400, 310, false}};
  for (const Case& c : cases) {
    OpenGate();
    // OpenGate does not touch the zoom, so the 2 left by a case that entered must be cleared here.
    Level2.gateZoom = 1.0f;
    SoundPlay(kSoundGateopenbg, 50, 1);
    Level2.shipX = c.x;
    Level2.shipY = c.y;
    UpdateGate(10);
    EXPECT_EQ(Level2.gateZoom == 2.0f, c.enters) << c.x << "," << c.y;
    EXPECT_EQ(Looping(kSoundGateopenbg), !c.enters);
  }
  // Not before the gate is open.
  ResetGate();
  Level2.shipX = 400;
  Level2.shipY = 300;
  UpdateGate(10);
  EXPECT_EQ(Level2.gateZoom, 1.0f);
}

TEST_F(GateTest, TheFlyInLasts1700MsAndThenRestartsIntoTheIntro) {
  for (int dt : {7, 10, 17, 20}) {
    OpenGate();
    Level2.gateZoom = 2.0f;
    Control.restartRequested = 0;
    Control.sceneId = 2;
    int elapsed = 0;
    while (Control.restartRequested == 0 && elapsed < 5000) {
      UpdateGate(dt);
      elapsed += dt;
    }
    // Zoom reaches 12 after 1700 ms; the update after that asks for the restart.
    EXPECT_GE(elapsed, 1700) << dt;
    // One extra step covers a dt that does not divide 1700, such as 7; the other is the update
    // that finds the zoom at 12 and asks for the restart.
    EXPECT_LE(elapsed, 1700 + 2 * dt) << dt;
    EXPECT_EQ(Control.sceneId, 0);
    EXPECT_GE(Level2.gateZoom, 12.0f);
  }
}

TEST_F(GateTest, AssembledPiecesCloseInOnTheCentre) {
  // Each piece's pivot sits (4 + spread) * scale out on both axes, on its own corner.
  CollectAll();
  Level2.gateComplete = true;
  // Counts drawn pixels in a 7 by 7 square, so 49 means it is fully covered.
  auto drawnNear = [&](int cx, int cy) {
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x) n += Pixel(x, y) != 0;
    return n;
  };
  for (float spread : {6.0f, 2.0f}) {
    FillFrame(0);
    Level2.gateSpread = spread;
    DrawGate();
    // ResetGate left the scale at 5: a spread of 6 puts the pivots 50 pixels out, a spread of 2
    // puts them 30 out.
    const int d = static_cast<int>((4 + spread) * 5);
    EXPECT_EQ(drawnNear(400 - d, 300 - d), 49) << spread;
    EXPECT_EQ(drawnNear(400 + d, 300 - d), 49) << spread;
    EXPECT_EQ(drawnNear(400 - d, 300 + d), 49) << spread;
    EXPECT_EQ(drawnNear(400 + d, 300 + d), 49) << spread;
    EXPECT_EQ(drawnNear(400, 300), 0) << spread;
  }
}

TEST_F(GateTest, TheOpenGateFlashesWithTwoDrawsAPieceAndFrame) {
  OpenGate();
  const uint32_t before = RandomState();
  DrawGate();
  EXPECT_EQ(DrawsBetweenStates(before, RandomState()), 8);
  FillFrame(0);
  Level2.gateSpread = 3.0f;
  const uint32_t assembling = RandomState();
  DrawGate();
  EXPECT_EQ(DrawsBetweenStates(assembling, RandomState()), 0);
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSpawnRounds = 2500;  // the sanitised build runs a tenth of the spawns
#else
constexpr int kSpawnRounds = 25000;  // four pieces a round: 100,000 spawns
#endif

TEST(GateSpawns, EveryPieceDriftsIntoViewWithinTwoMinutes) {
  constexpr int kStepMs = 50;
  constexpr int kLimitMs = 120000;
  int longest = 0;
  // Needs 64 bits: 100,000 waits of up to 120,000 ms can sum to 12 billion.
  int64_t total = 0;
  for (int round = 0; round < kSpawnRounds; ++round) {
    Level2 = Level2State{};
    // The odd multiplier gives each round its own seed, and a failing round can be repeated from
    // its number.
    SeedRandom(static_cast<uint32_t>(round) * 2654435761u + 17u);
    ResetGate();
    Level2.shipX = 5000;  // nothing is collected
    // Every piece needs its own -1; an entry left at 0 would count as already seen and waiting
    // would never reach 0.
    int seen[kGatePieces] = {-1, -1, -1, -1};
    int waiting = kGatePieces;
    for (int t = 0; t <= kLimitMs && waiting > 0; t += kStepMs) {
      for (int i = 0; i < kGatePieces; ++i) {
        const GatePiece& piece = Level2.pieces[i];
        // At 2 pixels per 10 ms a piece moves at most 10 pixels an axis between looks, so it
        // cannot jump across the view unseen.
        if (seen[i] < 0 && piece.x >= 0 && piece.x < 800 && piece.y >= 0 && piece.y < 600) {
          seen[i] = t;
          --waiting;
        }
      }
      UpdateGate(kStepMs);
    }
    ASSERT_EQ(waiting, 0) << "round " << round << ": a piece stayed out of view for two minutes";
    for (int t : seen) {
      longest = std::max(longest, t);
      total += t;
    }
  }
  std::printf("pieces: %d spawns, longest wait %.1f s, mean %.1f s\n", kSpawnRounds * kGatePieces, longest / 1000.0,
              static_cast<double>(total) / (kSpawnRounds * kGatePieces) / 1000.0);
}

}  // namespace
