// The level's code on the generated data pack's world: the rides that depend
// on how the masks are drawn, at the pass rates the game runs at (and 33 ms,
// the most a 60 Hz pass hands the scene after a stall).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_path.h"
#include "gfxlib/image_files.h"
#include "level1_fixture.h"

namespace {

class Level1OnThePack : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string pack = std::string(MEZRIN_BINARY_DIR) + "/data";
    struct stat st;
    loaded_ = stat((pack + "/level1/static.tga").c_str(), &st) == 0;
    if (!loaded_) return;
    ASSERT_TRUE(AllocateFrameBuffers());
    SetDataDirectory(pack);
    Level1Load();
  }
  static void TearDownTestSuite() {
    if (loaded_) FreeLevel1Pictures();
    SetDataDirectory("");
  }
  void SetUp() override {
    if (!loaded_) GTEST_SKIP() << "the data pack has no level 1";
    Control = ControlBlock{};
    PlayerPosition = PlayerPoint{};
    PlayerCentre = CentrePoint{};
    FrameClock = 1000;
    SeedRandom(7);
    Level1Start();
    SentCues().clear();
  }
  // Frames of `elapsed` ms with the man left alone, as the shell runs them.
  void Run(int32_t elapsed, int32_t ms) {
    for (int32_t t = 0; t < ms; t += elapsed) {
      FrameClock += static_cast<uint32_t>(elapsed);
      Level1Update(elapsed);
      Level1Render();
      Level1Step();
    }
  }
  // Puts the man's top-left at a world point with the camera showing it.
  void PlaceInWorld(float wx, float wy) {
    Level1.camX = std::clamp(static_cast<int32_t>(wx) - 400, 0, CameraMaxX());
    Level1.camY = std::clamp(static_cast<int32_t>(wy) - 300, 0, CameraMaxY());
    Level1.manWalk.x = wx - static_cast<float>(Level1.camX);
    Level1.manWalk.y = wy - static_cast<float>(Level1.camY);
  }
  float WorldFeet() const { return static_cast<float>(Level1.camY) + Level1.manWalk.y + 45.0f; }
  bool Banged() const {
    for (const SentCue& cue : SentCues())
      if (cue.name == "bang") return true;
    return false;
  }

  static bool loaded_;
};
bool Level1OnThePack::loaded_ = false;

TEST_F(Level1OnThePack, TheSecondElevatorLiftsHimOnItsPlatformToTheTopLandingWithTheHeapUpOrDown) {
  for (bool heapDown : {false, true}) {
    for (int32_t elapsed : {33, 17, 10, 7}) {
      SCOPED_TRACE(testing::Message() << (heapDown ? "heap down, " : "heap up, ") << elapsed << " ms a frame");
      SetUp();
      if (heapDown) {
        Level1.keyTaken = 1;
        Level1.scrapTimer = 1000;
        Run(elapsed, 1100);
        ASSERT_FLOAT_EQ(Level1.scrap.y, 728);
      }
      PlaceInWorld(320, 924);
      Run(elapsed, 100);
      ASSERT_EQ(Level1.elevator2Active, 1);
      // Out with it, down and right, then up the shaft: in every frame drawn
      // his feet are on the platform's first solid row.
      // his feet are in the platform's first row (a sprite's mask rows
      // start at its whole pixels, so that row is up to a pixel below the
      // floor's top edge).
      auto onThePlatform = [&] {
        const float above = WorldFeet() - (Level1.elevator2.y + 9.0f);
        return above >= 0.0f && above < 1.0f;
      };
      int32_t risingFrames = 0;
      while (Level1.elevator2Timer >= 6000) {
        const bool rising = Level1.elevator2Timer < 7500;
        FrameClock += static_cast<uint32_t>(elapsed);
        Level1Update(elapsed);
        if (rising) {
          ++risingFrames;
          ASSERT_TRUE(onThePlatform()) << "feet " << WorldFeet() << ", lift at " << Level1.elevator2.y;
        }
        Level1Render();
        Level1Step();
        ASSERT_EQ(Level1.fallSteps, 0);
      }
      EXPECT_GE(risingFrames, 1500 / elapsed);
      // At the top it rests under the catwalk's red rows; he steps off onto them.
      EXPECT_TRUE(onThePlatform());
      EXPECT_GE(WorldFeet(), 715);
      EXPECT_LT(WorldFeet(), 723);
      Run(elapsed, 1000);
      EXPECT_EQ(Level1.fallSteps, 0);
      EXPECT_FALSE(Banged());
    }
  }
}

TEST_F(Level1OnThePack, TheFirstElevatorSetsHimDownInTheLowerHall) {
  for (int32_t elapsed : {17, 10, 7}) {
    SCOPED_TRACE(testing::Message() << elapsed << " ms a frame");
    SetUp();
    PlaceInWorld(650, 1189);
    Run(elapsed, 6000);
    EXPECT_EQ(Level1.elevator1Active, 1);
    EXPECT_NEAR(static_cast<float>(Level1.camX) + Level1.manWalk.x, 1150, 2.0f);
    EXPECT_NEAR(WorldFeet(), 1345, 2.0f);
    EXPECT_FALSE(Banged());
  }
}

// After the apple, a jump from the walkway rises higher than the rocket's
// door wall. Whatever he does at the door, the rocket takes him in: no jump
// clears the wall into the flame pit behind it, and none lands him against
// the wall just past the door.
TEST_F(Level1OnThePack, EveryJumpAtTheRocketDoorEndsInTheRocket) {
  constexpr float kWalkwayTop = 159 - 45;
  struct Input {
    const char* what;
    bool holdUp;  // jumping again and again, or one jump
  };
  for (const Input& input : {Input{"one jump", false}, Input{"up held", true}}) {
    for (int32_t elapsed : {33, 17, 10, 7}) {
      for (float x = 1832; x <= 1872; x += 1.0f) {
        SCOPED_TRACE(testing::Message() << input.what << ", " << elapsed << " ms a frame, from x " << x);
        SetUp();
        Level1.appleEaten = 1;
        PlaceInWorld(x, kWalkwayTop);
        PlayerPosition.x = 255;
        PlayerPosition.y = 0;
        float furthest = x;
        for (int32_t t = 0; t < 6000 && Level1.launchTimer == 0; t += elapsed) {
          FrameClock += static_cast<uint32_t>(elapsed);
          Level1Update(elapsed);
          Level1Step();
          if (!input.holdUp) PlayerPosition.y = 128;
          furthest = std::max(furthest, static_cast<float>(Level1.camX) + Level1.manWalk.x);
        }
        EXPECT_LT(furthest, 1926) << "over the door wall";
        EXPECT_NE(Level1.launchTimer, 0) << "ended at " << static_cast<float>(Level1.camX) + Level1.manWalk.x << ", "
                                         << static_cast<float>(Level1.camY) + Level1.manWalk.y;
      }
    }
  }
}

// A visitor lets go of "up" before the top of the ladder to the first lift's
// landing and walks on to the lift. The steps up onto the landing leave him a pixel into
// its floor; the lift still starts under him.
TEST_F(Level1OnThePack, TheFirstElevatorStartsForAManWhoLetGoOfTheLadderEarly) {
  for (int32_t elapsed : {33, 17, 10, 7}) {
    // Let go any lower and the landing's edge is a wall before him: he climbs on.
    for (float release = 1189; release <= 1202; release += 0.75f) {
      SCOPED_TRACE(testing::Message() << elapsed << " ms a frame, up let go at world y " << release);
      SetUp();
      PlaceInWorld(962, 1431 - 45);
      PlayerPosition.y = 0;
      for (int pass = 0; pass < 2000 && Level1.elevator1Active == 0; ++pass) {
        if (static_cast<float>(Level1.camY) + Level1.manWalk.y <= release) {
          PlayerPosition.y = 128;
          PlayerPosition.x = 0;  // the lift is west of the ladder
        }
        FrameClock += static_cast<uint32_t>(elapsed);
        Level1Update(elapsed);
        Level1Step();
      }
      EXPECT_EQ(Level1.elevator1Active, 1) << "stopped at " << static_cast<float>(Level1.camX) + Level1.manWalk.x
                                           << ", " << static_cast<float>(Level1.camY) + Level1.manWalk.y;
    }
  }
}

}  // namespace
