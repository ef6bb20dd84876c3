// The scene's frame: the start, the camera's pushes and edges, the drawing
// order's background and hint, the sounds at start and stop, and packs with
// level files missing or cut short.
#include <filesystem>

#include "audio/sound_list.h"
#include "core/data_path.h"
#include "gfxlib/image_files.h"
#include "gfxlib/image_writers.h"
#include "level1_fixture.h"

namespace {

// Runs the scene through its start, camera, drawing and stop, and reads the results back from the
// Level1 state, the frame buffer and the cue recorders. The base SetUp makes a world of 800 by
// 600, exactly one screen, which leaves the camera nowhere to go, so this one lays out the
// full-size world after it. The order matters: MakeFullWorld resets the level again, and that
// takes the camera's start row from the new height.
class Level1Frame : public Level1Test {
 protected:
  void SetUp() override {
    Level1Test::SetUp();
    MakeFullWorld();
  }
};

TEST_F(Level1Frame, TheLevelStartsAtTheBottomLeftWithTheManAtHisPlace) {
  // Values a fresh level would not have, so that a field Level1Start forgets to reset shows up.
  // The step cue's time is the one here that must come through unchanged.
  Level1.camX = 77;
  Level1.switch1On = 1;
  Level1.maskEnabled[kMaskRope] = 1;
  Level1.trailCount = 12;
  Level1.stepCueTime = 5;
  FrameClock = 123456;
  Level1Start();
  EXPECT_EQ(Level1.camX, 0);
  EXPECT_EQ(Level1.camY, kLevel1WorldHeight - 600);
  EXPECT_FLOAT_EQ(ManX(), 300);
  EXPECT_FLOAT_EQ(ManY(), 450);
  EXPECT_EQ(Level1.pose, kPoseStand);
  EXPECT_EQ(Level1.switch1On, 0);
  EXPECT_EQ(Level1.maskEnabled[kMaskRope], 0);
  EXPECT_EQ(Level1.trailCount, 0);
  EXPECT_EQ(Level1.stepCueTime, 5) << "kept across starts";
  EXPECT_EQ(Level1.startTime, 123456);
  EXPECT_FLOAT_EQ(Level1.scrap.y, 228);
  EXPECT_FLOAT_EQ(Level1.elevator2.x, 275);
}

TEST_F(Level1Frame, PushesMoveTheViewHalfAPixelAMillisecondAndStopAtTheEdges) {
  struct Case {
    const char* name;
    int32_t camX, camY;
    float x, y;
    int32_t elapsed;
    int32_t wantCamX, wantCamY;
    float wantX, wantY;
    int32_t wantH, wantV;  // timers left
  };
  const int32_t maxX = kLevel1WorldWidth - 800, maxY = kLevel1WorldHeight - 600;
  // A push starts with 800 ms on its timer and moves the view by half the elapsed time in whole
  // pixels: 21 ms give 10 pixels, camera 100 to 110, timer 779. The man's screen x goes back by
  // the same 10, 680 to 670, which keeps him in place in the world. Where the view reaches its
  // edge within the update, he keeps his screen position instead.
  const Case cases[] = {
      {"right", 100, 300, 680, 300, 21, 110, 300, 670, 300, 779, 0},
      {"left", 100, 300, 100, 300, 20, 90, 300, 110, 300, 780, 0},
      {"up", 100, 300, 300, 60, 20, 100, 290, 300, 70, 0, 780},
      {"down", 100, 300, 300, 540, 20, 100, 310, 300, 530, 0, 780},
      {"right at the right edge is cancelled", maxX, 300, 680, 300, 20, maxX, 300, 680, 300, 0, 0},
      {"left at the left edge is cancelled", 0, 300, 100, 300, 20, 0, 300, 100, 300, 0, 0},
      {"no upward push at the top", 100, 0, 300, 60, 20, 100, 0, 300, 60, 0, 0},
      {"down at the bottom runs out its time", 100, maxY, 300, 540, 20, 100, maxY, 300, 540, 0, 780},
      {"reaching the edge moves the view only", maxX - 5, 300, 680, 300, 20, maxX, 300, 680, 300, 0, 0},
      {"no time, no move", 100, 300, 680, 300, 0, 100, 300, 680, 300, 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level1.camX = c.camX;
    Level1.camY = c.camY;
    // A timer left over from the case before would carry on its push in this one.
    Level1.hScrollTimer = Level1.vScrollTimer = 0;
    PlaceMan(c.x, c.y);
    UpdateCamera(c.elapsed);
    EXPECT_EQ(Level1.camX, c.wantCamX);
    EXPECT_EQ(Level1.camY, c.wantCamY);
    EXPECT_FLOAT_EQ(ManX(), c.wantX);
    EXPECT_FLOAT_EQ(ManY(), c.wantY);
    EXPECT_EQ(Level1.hScrollTimer, c.wantH);
    EXPECT_EQ(Level1.vScrollTimer, c.wantV);
  }
  // A whole push: 800 ms, 400 pixels, the man's world position unchanged.
  Level1.camX = 100;
  Level1.hScrollTimer = 0;
  PlaceMan(700, 300);
  const float wx = ManWorldX();
  // 1000 ms in all, of which the first 80 updates move 5 pixels each. By then he is at screen x
  // 300, too far from either side to start another push, so the last 20 change nothing.
  for (int i = 0; i < 100; ++i) UpdateCamera(10);
  EXPECT_EQ(Level1.camX, 500);
  EXPECT_FLOAT_EQ(ManWorldX(), wx);
}

TEST_F(Level1Frame, TheCameraRangeIsNeverNegative) {
  MakeWorld(600, 400);  // smaller than the screen
  ResetLevel1World();
  EXPECT_EQ(Level1.camY, 0);
  // Far enough right and down to ask for both pushes. World less screen would be -200 each way
  // here, so the range has to be held at 0.
  PlaceMan(700, 550);
  for (int i = 0; i < 50; ++i) UpdateCamera(16);
  EXPECT_EQ(Level1.camX, 0);
  EXPECT_EQ(Level1.camY, 0);
  // The background is the picture where there is one, black beyond it.
  world_.Fill(0, 0, 599, 399, 0x00445566);
  // White beforehand, so the black expected beyond the picture must have been written by the
  // render and cannot be left from SetUp's clearing.
  std::fill(FrameBuffer, FrameBuffer + kScreenPixels, 0x00FFFFFFu);
  Level1Render();
  EXPECT_EQ(FrameBuffer[0], 0x00445566u);
  EXPECT_EQ(FrameBuffer[399 * kScreenWidth + 599], 0x00445566u);
  EXPECT_EQ(FrameBuffer[399 * kScreenWidth + 600], 0u);
  EXPECT_EQ(FrameBuffer[400 * kScreenWidth + 10], 0u);
}

TEST_F(Level1Frame, TheBackgroundIsTheCamerasWindowOfTheWorld) {
  // Each marked pixel carries its own world column and row in its colour. With the camera at 267,
  // 485 the screen pixel 178, 97 must show world 445, 582, which is 89 * 5 and 97 * 6.
  for (int y = 0; y < kLevel1WorldHeight; y += 97)
    for (int x = 0; x < kLevel1WorldWidth; x += 89) world_.At(x, y) = static_cast<uint32_t>(x * 4096 + y);
  Level1.camX = 89 * 3;
  Level1.camY = 97 * 5;
  Level1.manHidden = 1;
  Level1Render();
  EXPECT_EQ(FrameBuffer[0], static_cast<uint32_t>(89 * 3 * 4096 + 97 * 5));
  EXPECT_EQ(FrameBuffer[97 * kScreenWidth + 89 * 2], static_cast<uint32_t>(89 * 5 * 4096 + 97 * 6));
}

TEST_F(Level1Frame, TheStartHintBlinksForThreeSeconds) {
  TestWords text;
  text.Make(400, 75, 0);
  // The hint is the picture's rows 50 to 74, drawn with its top-left at screen 160, 390. The two
  // pixels checked below are its opposite corners.
  text.Fill(0, 50, 399, 74, 0x00ABCDEF);
  Control.textImage = text.image;
  Level1.manHidden = 1;
  struct Case {
    uint32_t after;
    bool shown;
  };
  // startTime 100000 is 100 ms into a 300 ms cycle.
  const Case cases[] = {{0, true},     {99, true},   {100, false}, {199, false},  {200, true},
                        {2899, false}, {2900, true}, {2999, true}, {3000, false}, {3100, false}};
  // The hint shows in the first 200 ms of each 300 ms cycle of the clock, not of the time since
  // the start: 100 ms after it the clock is 200 ms into the cycle and the hint goes. At 3000 the
  // cycle stands at 100 again, which would show it, so that case tests the three-second limit
  // itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    FrameClock = static_cast<uint32_t>(Level1.startTime) + c.after;
    Level1Render();
    EXPECT_EQ(FrameBuffer[390 * kScreenWidth + 160] == 0x00ABCDEF, c.shown);
    EXPECT_EQ(FrameBuffer[414 * kScreenWidth + 559] == 0x00ABCDEF, c.shown);
  }
  // Control points into words that this test owns and that go when it returns.
  Control.textImage = Image{};
}

// The sound computer hears the master volume (twice at the stop); the bank's
// loops are started and stopped for the game's own sound at home.
TEST_F(Level1Frame, StartAndStopTellTheSoundComputerAndTheLoops) {
  // SetUp empties the cue list but not this one.
  LoopCalls().clear();
  Level1Start();
  EXPECT_EQ(SentCues(), std::vector<SentCue>{Single("mastervolume", 1)});
  const std::vector<LoopCall> started = {{true, kSoundBgloop, 30},
                                         {true, kSoundBgcaveloop, 0},
                                         {true, kSoundNoise, 0},
                                         {true, kSoundOscsound, 0},
                                         {true, kSoundEscalator, 0}};
  EXPECT_EQ(LoopCalls(), started);
  SentCues().clear();
  LoopCalls().clear();
  Level1Stop();
  EXPECT_EQ(SentCues(), (std::vector<SentCue>{Single("mastervolume", 0), Single("mastervolume", 0)}));
  std::vector<LoopCall> stopped;
  // The comparison takes in the order as well. Both elevator sounds are stopped too, though the
  // start does not loop them.
  for (int32_t id :
       {kSoundBgloop, kSoundBgcaveloop, kSoundOscsound, kSoundNoise, kSoundEscalator, kSoundElevator, kSoundElevator2})
    stopped.push_back({false, id, 0});
  EXPECT_EQ(LoopCalls(), stopped);
}

// Packs the level must survive: every file missing, or every file cut to a
// few bytes or to half its pixels. The level loads, starts and plays on.
TEST(Level1Pack, MissingOrShortFilesNeverCrashTheLevel) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(AllocateFrameBuffers());
  // The process id keeps test processes running side by side from deleting each other's packs.
  const fs::path root = fs::path(MEZRIN_BINARY_DIR) / "level1-test-packs" / std::to_string(getpid());
  enum Damage { kMissing, kHeaderOnly, kHalf };
  for (Damage damage : {kMissing, kHeaderOnly, kHalf}) {
    SCOPED_TRACE(damage);
    const fs::path dir = root / std::to_string(damage);
    fs::remove_all(dir);
    fs::create_directories(dir / "level1");
    if (damage != kMissing) {
      for (const DataFile& file : kLevel1Files) {
        // Capped at 300 a side to keep the packs small, so a larger picture also arrives smaller
        // than its table entry says.
        const int w = std::min(file.width, 300), h = std::min(file.height, 300);
        std::vector<uint32_t> words(static_cast<size_t>(w) * h, 0x00FFFFFF);
        Image image;
        image.format = kImageWords;
        image.width = w;
        image.height = h;
        image.pixels = reinterpret_cast<uint8_t*>(words.data());
        const std::string path = (dir / file.name).string();
        ASSERT_TRUE(WriteTga(path, image, kTgaTrueColour24));
        // A TGA header is 18 bytes and a pixel here 3. A 300 by 300 picture keeps 135000 of its
        // 270000 pixel bytes, while its header still promises them all.
        fs::resize_file(path, damage == kHeaderOnly ? 18 : 18 + w * h * 3 / 2);
      }
    }
    SetDataDirectory(dir.string());
    Level1 = Level1State{};
    Level1Images = Level1Pictures{};
    Level1Load();
    Control = ControlBlock{};
    SeedRandom(5);
    FrameClock = 1000;
    Level1Start();
    for (int pass = 0; pass < 600; ++pass) {
      // Swings the player from side to side every 100 passes and up for 30 of every 90, so that
      // the man tries different moves over 9.6 seconds of play. Nothing is compared: getting
      // through the passes is the test.
      PlayerPosition.x = pass % 200 < 100 ? 255.0f : 0.0f;
      PlayerPosition.y = pass % 90 < 30 ? 0.0f : 128.0f;
      FrameClock += 16;
      Level1Update(16);
      Level1Render();
      Level1Step();
    }
    FreeLevel1Pictures();
  }
  SetDataDirectory("");
  fs::remove_all(root);
  Level1 = Level1State{};
  Level1Images = Level1Pictures{};
}

}  // namespace
