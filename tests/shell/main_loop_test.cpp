#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "display/display_manager.h"
#include "display/memory_display.h"
#include "scenes/level2/level2_steering.h"
#include "shell/attract.h"
#include "shell/control_input.h"
#include "shell/scene_loading.h"
#include "shell/scene_table.h"
#include "shell/shell_options.h"

namespace {

std::vector<std::string> gCalls;
std::vector<uint32_t> gClock;  // readings handed out one per presented frame
size_t gClockIndex = 0;
int gPassesToRun = 0;

// A scene's call that asks for another scene (none when empty), as the
// intro's key press, level 1's launch or level 2's gate do.
std::string gRequestOn;
uint64_t gRequestPass = 0;
int32_t gRequestedScene = kSceneIntro;

void Record(const std::string& call) {
  gCalls.push_back(call);
  if (call == gRequestOn && CurrentPass() == gRequestPass) RequestScene(gRequestedScene);
}

template <int Id>
struct RecordingScene {
  static void Load() { Record("load" + std::to_string(Id)); }
  static void Start() { Record("start" + std::to_string(Id)); }
  static void Stop() { Record("stop" + std::to_string(Id)); }
  static void Update(int32_t elapsed) { Record("update" + std::to_string(Id) + ":" + std::to_string(elapsed)); }
  static void Render() {
    Record("render" + std::to_string(Id));
    FrameBuffer[0] = 0x00ABCDEF;
    FrameBuffer[kScreenPixels - 1] = 0x00123456;
  }
  static void Step() { Record("step" + std::to_string(Id)); }
  static void Autoplay() { Record("autoplay" + std::to_string(Id)); }
};

const SceneEntryPoints kRecordingScenes[kSceneCount] = {
    {"zero", nullptr, 0, RecordingScene<0>::Load, RecordingScene<0>::Start, RecordingScene<0>::Stop,
     RecordingScene<0>::Update, RecordingScene<0>::Render, RecordingScene<0>::Step, nullptr, nullptr},
    {"one", nullptr, 0, RecordingScene<1>::Load, RecordingScene<1>::Start, RecordingScene<1>::Stop,
     RecordingScene<1>::Update, RecordingScene<1>::Render, RecordingScene<1>::Step, nullptr,
     RecordingScene<1>::Autoplay},
    {"two", nullptr, 0, RecordingScene<2>::Load, RecordingScene<2>::Start, RecordingScene<2>::Stop,
     RecordingScene<2>::Update, RecordingScene<2>::Render, RecordingScene<2>::Step, nullptr, nullptr},
};

int32_t gWindowResult = 0;
int32_t FakeCreateWindow(void** window) {
  static int token;
  *window = &token;
  return gWindowResult;
}
// A visitor's key in the window's messages of pass gKeyPass.
int gPumps = 0;
int gKeyPass = -1;
uint32_t gKey = 0;
bool FakePump() {
  if (gPumps++ == gKeyPass) HandleKeyDown(gKey);
  return true;
}
bool NoJoystick(uint32_t*, uint32_t*) { return false; }
uint32_t FakeClock() { return gClockIndex < gClock.size() ? gClock[gClockIndex++] : gClock.back(); }
bool FakeEndPass(uint64_t pass) { return static_cast<int>(pass) + 1 < gPassesToRun; }
const ShellPlatform kFakePlatform = {FakeCreateWindow, FakePump, NoJoystick, FakeClock, FakeEndPass, nullptr};

// A display whose failures the test chooses.
class ScriptedDisplays : public MemoryDisplaySystem {
 public:
  int32_t enumerateResult = 0;
  bool createOutput = true;
  int32_t Enumerate(Report report, void* context) override {
    if (enumerateResult < 0) return enumerateResult;
    return MemoryDisplaySystem::Enumerate(report, context);
  }
  std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t* identifier) override {
    if (!createOutput) return nullptr;
    return MemoryDisplaySystem::CreateOutput(identifier);
  }
};

class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gClock = {1000};
    gClockIndex = 0;
    gPassesToRun = 1;
    gWindowResult = 0;
    gRequestOn.clear();
    gPumps = 0;
    gKeyPass = -1;
    Options = ShellOptions{};
    Options.seed = 7;
    Control = ControlBlock{};
    lastFrameTime = -1;
    SetSceneTable(kRecordingScenes);
    SetShellPlatform(&kFakePlatform);
    ASSERT_TRUE(AllocateFrameBuffers());
  }
  void TearDown() override {
    SetSceneTable(nullptr);
    Displays().Clear();
  }
  std::vector<std::string> CallsFrom(size_t first) const {
    return std::vector<std::string>(gCalls.begin() + static_cast<long>(first), gCalls.end());
  }
};

TEST_F(MainLoopTest, FirstPassStartsTheIntroAndItsFirstFrameHasNoUpdate) {
  gClock = {5000, 5010, 5010, 5030};
  gPassesToRun = 4;
  ScriptedDisplays displays;
  ASSERT_EQ(RunProgram(&displays), 0);
  const std::vector<std::string> expected = {
      "load0",      "load1",   "load2",                                // LoadAll
      "stop0",      "stop1",   "stop2", "start0", "render0", "step0",  // pass 0
      "update0:10", "render0", "step0",                                // pass 1
      "update0:0",  "render0", "step0",                                // same millisecond
      "update0:20", "render0", "step0",                                // pass 3, late
      "stop0",      "stop1",   "stop2",                                // Shutdown
  };
  EXPECT_EQ(gCalls, expected);
  // The frame reached the surface row by row.
  const std::vector<uint32_t>& shown = displays.Surface();
  ASSERT_EQ(shown.size(), static_cast<size_t>(kScreenPixels));
  EXPECT_EQ(shown[0], 0x00ABCDEFu);
  EXPECT_EQ(shown[kScreenPixels - 1], 0x00123456u);
  EXPECT_EQ(displays.FramesShown(), 4);
  Displays().Clear();
}

// Whoever asks for a scene, and wherever in the pass, nothing more of the
// pass runs but what was under way (a frame's render), and the switch is the
// top of the next pass: all three stops, then the asked-for scene's start.
// Asking for the running scene restarts it.
TEST_F(MainLoopTest, ASceneAskedForStartsAtTheTopOfTheNextPass) {
  struct Case {
    const char* who;
    std::string requestOn;  // the scene's call in pass 1 that asks
    uint32_t key;           // or a visitor's key in pass 1's messages
    int32_t scene;
    std::vector<std::string> calls;  // passes 1 and 2
  };
  const Case cases[] = {
      {"the intro's step",
       "step0",
       0,
       kSceneLevel1,
       {"update0:10", "render0", "step0",  // the intro asks as its step ends
        "stop0", "stop1", "stop2", "start1", "update1:10", "render1", "step1"}},
      {"a scene's update",
       "update0:10",
       0,
       kSceneLevel2,
       {"update0:10", "render2",  // the frame under way is drawn by the scene's id; no step
        "stop0", "stop1", "stop2", "start2", "update2:10", "render2", "step2"}},
      {"the key 1",
       "",
       kKey1,
       kSceneLevel1,
       {// the key came before the frame: no frame, no step
        "stop0", "stop1", "stop2", "start1", "update1:10", "render1", "step1"}},
      {"the running scene",
       "step0",
       0,
       kSceneIntro,
       {"update0:10", "render0", "step0", "stop0", "stop1", "stop2", "start0", "update0:10", "render0", "step0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    gCalls.clear();
    gClock = {1000, 1010, 1020};
    gClockIndex = 0;
    gPassesToRun = 3;
    gPumps = 0;
    gKeyPass = c.key != 0 ? 1 : -1;
    gKey = c.key;
    gRequestPass = 1;
    gRequestOn = c.requestOn;
    gRequestedScene = c.scene;
    lastFrameTime = -1;
    ScriptedDisplays displays;
    ASSERT_EQ(RunProgram(&displays), 0);
    Displays().Clear();
    // Without the loads and pass 0 (stops, the intro's start, render, step), and without Shutdown's stops.
    ASSERT_GE(gCalls.size(), 3 + 6 + 3u);
    EXPECT_EQ(std::vector<std::string>(gCalls.begin() + 9, gCalls.end() - 3), c.calls);
    EXPECT_EQ(Control.sceneId, c.scene);
  }
}

// Level 1 and level 2 load on their own thread while the intro shows its
// first frame; level 1 starts only once its load is done, and what the loads
// had to say reaches the user from the game's thread.
namespace behind {
std::mutex gLock;
std::condition_variable gChanged;
bool gMayLoad = false;
std::atomic<int> gLoaded{0};
bool gLoadedAtFirstFrame = true;
std::string gLoadedAtStart;

void Load(int id) {
  std::unique_lock<std::mutex> guard(gLock);
  gChanged.wait(guard, [] { return gMayLoad; });
  TraceLog("scene %d loaded", id);
  WarnUser("scene-file-" + std::to_string(id), "data file scene%d.tga: cut short", id);
  ++gLoaded;
}
void Load1() { Load(1); }
void Load2() { Load(2); }
void Start1() {
  gLoadedAtStart = std::to_string(gLoaded.load());
  Record("start1");
}
bool EndPass(uint64_t pass) {
  if (pass == 0) {
    gLoadedAtFirstFrame = gLoaded.load() != 0;
    std::lock_guard<std::mutex> guard(gLock);
    gMayLoad = true;
    gChanged.notify_all();
  }
  return FakeEndPass(pass);
}
}  // namespace behind

TEST_F(MainLoopTest, TheOtherScenesLoadBehindTheFirstFrameAndAStartWaitsForItsLoad) {
  const SceneEntryPoints table[kSceneCount] = {
      kRecordingScenes[0],
      {"one", nullptr, 0, behind::Load1, behind::Start1, RecordingScene<1>::Stop, RecordingScene<1>::Update,
       RecordingScene<1>::Render, RecordingScene<1>::Step, nullptr, nullptr},
      {"two", nullptr, 0, behind::Load2, RecordingScene<2>::Start, RecordingScene<2>::Stop, RecordingScene<2>::Update,
       RecordingScene<2>::Render, RecordingScene<2>::Step, nullptr, nullptr},
  };
  SetSceneTable(table);
  const ShellPlatform platform = {FakeCreateWindow, FakePump, NoJoystick, FakeClock, behind::EndPass, nullptr};
  SetShellPlatform(&platform);
  SetLoadingBehind(true);
  gClock = {1000, 1010, 1020};
  gPassesToRun = 3;
  gRequestOn = "step0";
  gRequestPass = 0;
  gRequestedScene = kSceneLevel1;
  TraceCapture trace;
  WarningCapture warnings;
  ScriptedDisplays displays;
  ASSERT_EQ(RunProgram(&displays), 0);
  Displays().Clear();
  SetLoadingBehind(false);
  EXPECT_FALSE(behind::gLoadedAtFirstFrame);
  EXPECT_EQ(behind::gLoadedAtStart, "2");
  EXPECT_EQ(CallsFrom(0),
            (std::vector<std::string>{"load0",      "stop0",   "stop1", "stop2",  "start0",     "render0", "step0",
                                      "stop0",      "stop1",   "stop2", "start1", "update1:10", "render1", "step1",
                                      "update1:10", "render1", "step1", "stop0",  "stop1",      "stop2"}));
  EXPECT_TRUE(trace.Contains("scene 1 loaded"));
  EXPECT_TRUE(trace.Contains("scene 2 loaded"));
  EXPECT_TRUE(warnings.Mentions("data file scene1.tga: cut short"));
  EXPECT_TRUE(warnings.Mentions("data file scene2.tga: cut short"));
}

// A demo recorded with point-to-fly replays with it only if the shell hands
// level 2 the style, and a window is heard only if the shell starts the
// sound output on the machine's device: both before the scenes load.
TEST_F(MainLoopTest, LoadingHandsTheSoundOutputItsDeviceAndLevel2ItsSteering) {
  static std::vector<std::string> opened;
  static const AudioDevice kRecordingDevice = {[](RenderMix, std::string*) {
                                                 opened.push_back("open");
                                                 return true;
                                               },
                                               [] { opened.push_back("close"); }};
  struct Case {
    int32_t steering;
    const AudioDevice* device;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {kSteerPointToFly, &kRecordingDevice, {"open"}},
      {kSteerRotateAndThrust, nullptr, {}},  // headless: the game clock drives the mixer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steering);
    opened.clear();
    Options.steering = c.steering;
    SetSteeringStyle(c.steering == kSteerPointToFly ? kSteerRotateAndThrust : kSteerPointToFly);
    const ShellPlatform platform = {FakeCreateWindow, FakePump, NoJoystick, FakeClock, FakeEndPass, c.device};
    SetShellPlatform(&platform);
    LoadAll();
    EXPECT_EQ(SteeringStyle(), c.steering);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(AudioDeviceRunning(), c.device != nullptr);
    AudioShutdown();
    SetShellPlatform(&kFakePlatform);
  }
  SetSteeringStyle(kSteerRotateAndThrust);
}

TEST_F(MainLoopTest, StartupFailuresGiveTheirExitCodes) {
  // Each run's devices go with its display system.
  {
    gWindowResult = -5;
    ScriptedDisplays displays;
    EXPECT_EQ(RunProgram(&displays), 1);
    gWindowResult = 0;
    Displays().Clear();
  }
  {
    ScriptedDisplays displays;
    displays.enumerateResult = -7;
    EXPECT_EQ(RunProgram(&displays), 2);
    Displays().Clear();
  }
  {
    ScriptedDisplays displays;
    displays.createOutput = false;
    EXPECT_EQ(RunProgram(&displays), 3);
    Displays().Clear();
  }
}

TEST_F(MainLoopTest, RestartStopsAllThreeThenStartsTheChosenScene) {
  Control.sceneId = kSceneLevel1;
  PlayerPosition = {3, 4};
  PlayerCentre = {5, 6};
  Control.restartRequested = 1;
  Restart();
  const std::vector<std::string> expected = {"stop0", "stop1", "stop2", "start1"};
  EXPECT_EQ(gCalls, expected);
  EXPECT_EQ(Control.restartRequested, 0);
  EXPECT_EQ(PlayerPosition.x, 128);
  EXPECT_EQ(PlayerPosition.y, 128);
  EXPECT_EQ(PlayerCentre.cx, 128);
  EXPECT_EQ(PlayerCentre.cy, 128);

  gCalls.clear();
  Control.sceneId = 7;  // no such scene: only the stops run
  Restart();
  const std::vector<std::string> stopsOnly = {"stop0", "stop1", "stop2"};
  EXPECT_EQ(gCalls, stopsOnly);
}

TEST_F(MainLoopTest, NothingRunsWhileARestartIsPending) {
  std::vector<uint8_t> surface(3200 * 600, 0x55);
  Control.restartRequested = 1;
  Control.inputEvent = kInputKeyDown;
  lastFrameTime = 100;
  PresentFrame(surface.data(), 3200);
  TimedUpdate(10);
  SceneStep();
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(Control.inputEvent, kInputKeyDown);
  EXPECT_EQ(lastFrameTime, 100);
  EXPECT_EQ(surface[0], 0x55);  // the screen keeps its previous picture
}

TEST_F(MainLoopTest, StepClearsTheInputEventAndTheClockWraps) {
  Control.sceneId = kSceneLevel2;
  Control.inputEvent = kInputKeyUp;
  SceneStep();
  EXPECT_EQ(Control.inputEvent, kInputNone);

  // A pitch wider than a row leaves the gap bytes alone.
  std::vector<uint8_t> surface(4096 * 600, 0x77);
  gClock = {0xFFFFFFF8u, 0x8u};
  lastFrameTime = -1;
  PresentFrame(surface.data(), 4096);
  PresentFrame(surface.data(), 4096);
  EXPECT_EQ(gCalls.back(), "render2");
  EXPECT_EQ(gCalls[gCalls.size() - 2], "update2:16");
  EXPECT_EQ(surface[3200], 0x77);
  EXPECT_EQ(surface[599 * 4096 + 799 * 4], 0x56);  // the last row starts 599 pitches on

  // A stall of two seconds reaches the scene as two passes' time, a clock
  // that steps back as none; the next pass is normal again.
  gCalls.clear();
  gClock = {1000, 3017, 1000, 1010};
  gClockIndex = 0;
  lastFrameTime = -1;
  for (int i = 0; i < 4; ++i) PresentFrame(surface.data(), 4096);
  const std::vector<std::string> expected = {"render2", "update2:20", "render2", "update2:0",
                                             "render2", "update2:10", "render2"};
  EXPECT_EQ(gCalls, expected);
}

TEST_F(MainLoopTest, AutopilotStepsJustBeforeTheSceneOnlyWhenAskedFor) {
  struct Case {
    bool autoplay;
    int32_t scene;
    int32_t restart;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {false, kSceneLevel1, 0, {"step1"}},
      {true, kSceneLevel1, 0, {"autoplay1", "step1"}},
      {true, kSceneLevel2, 0, {"step2"}},  // a scene without an autopilot
      {true, kSceneLevel1, 1, {}},         // nothing runs while a restart is pending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.autoplay) + " scene " + std::to_string(c.scene));
    gCalls.clear();
    Options.autoplay = c.autoplay;
    StartAttract();
    Control.sceneId = c.scene;
    Control.restartRequested = c.restart;
    SceneStep();
    EXPECT_EQ(gCalls, c.calls);
  }
}

// A scene that puts its rows on the screen itself: the shell adds only what
// it draws over the frame afterwards, the start banner.
void DrawRowsInto(uint8_t* surface, int32_t pitch) {
  Record("into0");
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = static_cast<uint32_t>(i) * 2654435761u;
  for (int row = 0; row < kScreenHeight; ++row)
    std::memcpy(surface + static_cast<size_t>(row) * pitch, FrameBuffer + row * kScreenWidth, 3200);
}

TEST_F(MainLoopTest, AScenesOwnRowsOnTheScreenGetTheBannerOverThem) {
  SceneEntryPoints scenes[kSceneCount];
  std::copy(std::begin(kRecordingScenes), std::end(kRecordingScenes), scenes);
  scenes[0].RenderInto = DrawRowsInto;
  SetSceneTable(scenes);
  std::vector<uint32_t> text(300 * 40, 0x00ABCDEFu);
  Control.textImage = Image{};
  Control.textImage.format = kImageWords;
  Control.textImage.width = 300;
  Control.textImage.height = 40;
  Control.textImage.pixels = reinterpret_cast<uint8_t*>(text.data());
  for (int32_t banner : {0, 1}) {
    Control.sceneId = kSceneIntro;
    Control.bannerShown = banner;
    std::vector<uint8_t> surface(4096 * 600, 0x77);
    gCalls.clear();
    lastFrameTime = -1;
    PresentFrame(surface.data(), 4096);
    EXPECT_EQ(gCalls, std::vector<std::string>{"into0"});
    EXPECT_EQ(FrameBuffer[300 * 800 + 400] == 0x00ABCDEFu, banner == 1);
    for (int row = 0; row < kScreenHeight; ++row)
      ASSERT_EQ(std::memcmp(surface.data() + row * 4096, FrameBuffer + row * kScreenWidth, 3200), 0)
          << "row " << row << ", banner " << banner;
    EXPECT_EQ(surface[3200], 0x77);
  }
  Control.textImage = Image{};
}

TEST_F(MainLoopTest, BannerRunsOutAfterItsTimeWhateverTheScene) {
  Control.sceneId = kSceneIntro;
  Control.bannerShown = 1;
  Control.bannerTimeLeft = 5000;
  TimedUpdate(4990);
  EXPECT_EQ(Control.bannerShown, 1);
  EXPECT_EQ(Control.bannerTimeLeft, 10);
  TimedUpdate(10);
  EXPECT_EQ(Control.bannerShown, 0);
  EXPECT_EQ(Control.bannerTimeLeft, 0);
  // A stall of any length passes whole and cannot overflow the countdown.
  Control.bannerShown = 1;
  Control.bannerTimeLeft = 5000;
  TimedUpdate(INT32_MIN);
  EXPECT_EQ(Control.bannerTimeLeft, INT32_MAX);
}

TEST_F(MainLoopTest, ResetControlBlockKeepsTheTextImageAndRequestsARestart) {
  uint8_t pixel = 1;
  Control.textImage.pixels = &pixel;
  Control.quitRequested = 1;
  Control.keysDown = 3;
  Options.controlMode = kControlMouse;
  Options.startScene = kSceneLevel2;
  FrameBuffer[10] = 99;
  ResetControlBlock();
  EXPECT_EQ(Control.textImage.pixels, &pixel);
  EXPECT_EQ(Control.controlMode, kControlMouse);
  EXPECT_EQ(Control.restartRequested, 1);
  EXPECT_EQ(Control.sceneId, kSceneLevel2);
  EXPECT_EQ(Control.bannerTimeLeft, 5000);
  EXPECT_EQ(Control.bannerShown, 0);
  EXPECT_EQ(Control.quitRequested, 0);
  EXPECT_EQ(Control.keysDown, 0);
  EXPECT_EQ(Control.inputEvent, kInputNone);
  for (int32_t t : Control.keyTimers) EXPECT_EQ(t, -1);
  EXPECT_EQ(FrameBuffer[10], 0u);
  Control.textImage.pixels = nullptr;
}

}  // namespace

namespace {

// Scenes that each hand over to the next at once; the intro restarts itself first.
int gIntroSteps = 0;
int gLoopPasses = 0;
void Nothing() {}
void NothingFor(int32_t) {}
void LoopingIntroStep() { RequestScene(++gIntroSteps == 1 ? kSceneIntro : kSceneLevel1); }
void LoopingLevel1Step() { RequestScene(kSceneLevel2); }
void LoopingLevel2Step() { RequestScene(kSceneIntro); }
const SceneEntryPoints kLoopingScenes[kSceneCount] = {
    {"intro", nullptr, 0, Nothing, Nothing, Nothing, NothingFor, Nothing, LoopingIntroStep, nullptr, nullptr},
    {"level 1", nullptr, 0, Nothing, Nothing, Nothing, NothingFor, Nothing, LoopingLevel1Step, nullptr, nullptr},
    {"level 2", nullptr, 0, Nothing, Nothing, Nothing, NothingFor, Nothing, LoopingLevel2Step, nullptr, nullptr},
};
bool LimitedEndPass(uint64_t pass) {
  ++gLoopPasses;
  return RunGoesOn(pass);
}
const ShellPlatform kLimitedPlatform = {FakeCreateWindow, FakePump, NoJoystick, FakeClock, LimitedEndPass, nullptr};

}  // namespace

// --loops counts the game's returns to the intro from a level, not the
// intro restarting itself; --frames still caps the run.
TEST_F(MainLoopTest, LoopsEndTheRunAtTheNthReturnToTheIntro) {
  struct Case {
    int32_t loops, frames, passes;
  };
  // Passes: 0 intro, 1 intro again, 2 level 1, 3 level 2, 4 intro (the first return), 5, 6, 7 (the second).
  const Case cases[] = {{1, 0, 5}, {2, 0, 8}, {2, 6, 6}, {0, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("loops " + std::to_string(c.loops) + " frames " + std::to_string(c.frames));
    SetSceneTable(kLoopingScenes);
    SetShellPlatform(&kLimitedPlatform);
    Options.loops = c.loops;
    Options.frames = c.frames;
    gIntroSteps = 0;
    gLoopPasses = 0;
    ScriptedDisplays displays;
    ASSERT_EQ(RunProgram(&displays), 0);
    Displays().Clear();
    EXPECT_EQ(gLoopPasses, c.passes);
  }
}
