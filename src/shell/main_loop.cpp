/*
 * Runs the program from the window's creation to the end of the sound output. RunProgram sets up,
 * MainLoop repeats passes until a quit or a limit, and Shutdown closes what was started. In a pass
 * the display device presents through PresentFrame, which reads the clock, moves the scene on by
 * the elapsed time and draws it; SceneStep then runs the scene's step. A scene change is a flag
 * that Restart serves at the top of the next pass; until then no new update, drawing or step
 * begins. SetShellPlatform must come before RunProgram, which reaches the machine through that
 * pointer.
 */
#include "shell/main_loop.h"

#include <cstring>

#include "audio/audio_output.h"
#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "core/trace.h"
#include "display/display_manager.h"
#include "gfxlib/blit.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "osc/installation_link.h"
#include "shell/attract.h"
#include "shell/control_input.h"
#include "shell/cue_route.h"
#include "shell/pass_clock.h"
#include "shell/pass_pacer.h"
#include "shell/scene_change_log.h"
#include "shell/scene_loading.h"
#include "shell/scene_table.h"
#include "shell/shell_files.h"
#include "shell/shell_options.h"
#include "shell/status_report.h"
#include "shell/status_snapshot.h"
#include "shell/visit_stats.h"

namespace {
// The start banner over the first seconds: its place and rows on the screen.
constexpr int32_t kBannerX = 250;
constexpr int32_t kBannerY = 288;
constexpr int32_t kBannerRows = 25;

const ShellPlatform* gPlatform = nullptr;
void* gWindow = nullptr;
uint64_t gPass = 0;
int32_t gRunningScene = -1;  // the scene the last restart started
int64_t gReturnsToIntro = 0;
}  // namespace

void SetShellPlatform(const ShellPlatform* platform) { gPlatform = platform; }

uint64_t CurrentPass() { return gPass; }

// Passes count from 0, so with a limit of 3 frames pass 2 is the last (2 + 1 >= 3). The loop limit
// counts returns to the intro, and 0 switches either limit off.
bool RunGoesOn(uint64_t pass) {
  if (Options.frames != 0 && pass + 1 >= static_cast<uint64_t>(Options.frames)) return false;
  return Options.loops == 0 || gReturnsToIntro < Options.loops;
}

void LoadAll() {
  CheckDataDirectory();
  GfxInit();
  // The sound bank loads into a running output, and level 2 steers as set from its first start.
  AudioStartOutput(AudioStartSettings{gPlatform->audio});
  HandSettingsToScenes(Options);
  LoadScenes(Options.startScene);
  LoadDataImage(kShellFiles[kShellTextImage], &Control.textImage);
}

void ResetControlBlock() {
  // The text image is loaded before this reset, so it is carried across; the other fields start
  // from their defaults.
  Image text = Control.textImage;
  Control = ControlBlock{};
  Control.textImage = text;
  Control.controlMode = Options.controlMode;
  Control.bannerShown = 0;
  Control.bannerTimeLeft = 5000;
  // The first pass starts the first scene as any other switch is made.
  RequestScene(Options.startScene);
  Control.displayIndex = 0;
  Control.inputEvent = kInputNone;
  Control.keysDown = 0;
  for (int32_t& t : Control.keyTimers) t = -1;
  SeedRandom(static_cast<uint32_t>(Options.seed));
  std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
  // The sink is chosen by control mode, so this must follow the setting of that field.
  SetCueSink(&CueSinkFor(Control.controlMode));
  if (Control.controlMode == kControlInstallation) StartInstallationLink();
  StartAttract();
  ResetVisitCollector();
  ResetSceneChangeLog();
  gPass = 0;
  ForgetClockHitches();
  // No scene has run yet, so the first start of the intro is not taken for a return to it.
  gRunningScene = -1;
  gReturnsToIntro = 0;
  PlayerPosition = PlayerPoint{};
  PlayerCentre = CentrePoint{};
}

void Restart() {
  // A scene must have finished loading before it can be started.
  WaitForSceneLoad(Control.sceneId);
  // Every scene is stopped, not just the running one, so Stop has to cope with a scene that never
  // started.
  for (int32_t id = 0; id < kSceneCount; ++id) SceneFor(id)->Stop();
  PlayerPosition = PlayerPoint{};
  PlayerCentre = CentrePoint{};
  if (const SceneEntryPoints* scene = SceneFor(Control.sceneId)) scene->Start();
  Control.restartRequested = 0;
  // Starting the same scene over is not logged as a change.
  if (Control.sceneId != gRunningScene)
    if (const SceneEntryPoints* scene = SceneFor(Control.sceneId)) LogSceneChange(scene->name, FrameClock);
  NoteVisitScene(Control.sceneId);
  // Only an arrival from another scene counts: intro, level, intro adds one, while the intro
  // starting over adds none.
  if (Control.sceneId == kSceneIntro && gRunningScene != -1 && gRunningScene != kSceneIntro) ++gReturnsToIntro;
  gRunningScene = Control.sceneId;
}

void TimedUpdate(int32_t elapsed) {
  if (Control.restartRequested != 0) return;
  RunKeyTimers(elapsed);
  if (const SceneEntryPoints* scene = SceneFor(Control.sceneId)) scene->Update(elapsed);
  if (Control.bannerTimeLeft != 0) {
    // Worked in 64 bits so that a negative elapsed time cannot overflow the sum; 5000 left less 40
    // gives 4960.
    int64_t left = int64_t{Control.bannerTimeLeft} - elapsed;
    if (left <= 0) {
      Control.bannerShown = 0;
      Control.bannerTimeLeft = 0;
    } else {
      Control.bannerTimeLeft = left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
    }
  }
}

void PresentFrame(uint8_t* surface, int32_t pitch) {
  if (Control.restartRequested != 0) return;
  FrameClock = gPlatform->ReadClock();
  // -1 means no frame has been timed yet: the first reading only sets the base, and the scene gets
  // no time for it.
  if (lastFrameTime == -1) {
    lastFrameTime = static_cast<int32_t>(FrameClock);
  } else {
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 10 is 16 ms. The signed
    // result lets a clock that stepped back show as negative.
    const auto difference = static_cast<int32_t>(FrameClock - static_cast<uint32_t>(lastFrameTime));
    TimedUpdate(SceneTimeFor(difference, Options.rate));
    lastFrameTime = static_cast<int32_t>(FrameClock);
  }
  const SceneEntryPoints* scene = SceneFor(Control.sceneId);
  // Such a scene draws straight to the surface; any other draws first and has its rows copied from
  // FrameBuffer below.
  const bool drawnInto = scene != nullptr && scene->RenderInto != nullptr;
  if (drawnInto)
    scene->RenderInto(surface, pitch);
  else if (scene != nullptr)
    scene->Render();
  // The rows to copy, end excluded: the whole screen, or just 288 to 312 when the scene has drawn
  // the surface itself and the banner shows.
  int32_t first = 0, end = kScreenHeight;
  if (Control.bannerShown != 0) {
    BlitKeyed(kBannerX, kBannerY, -1, kBannerRows, &Control.textImage, 0, 0, 0);
    if (drawnInto) first = kBannerY, end = kBannerY + kBannerRows;  // only the banner is not on the screen yet
  } else if (drawnInto) {
    return;
  }
  // The pitch is in bytes and may exceed a row's own length, so rows are copied one at a time.
  for (int row = first; row < end; ++row)
    std::memcpy(surface + static_cast<size_t>(row) * pitch, FrameBuffer + row * kScreenWidth,
                kScreenWidth * sizeof(uint32_t));
}

void SceneStep() {
  if (Control.restartRequested != 0) return;
  if (const SceneEntryPoints* scene = SceneFor(Control.sceneId)) {
    AttractStep(scene->Autoplay);
    scene->Step();
  }
  // An input event lives for one step. The early return above leaves it standing while a restart
  // is pending.
  Control.inputEvent = kInputNone;
}

int MainLoop() {
  while (Control.quitRequested != 1) {
    if (Control.restartRequested != 0) Restart();
    // The answer is kept until the end of the pass, so a closing window still gets its last pass
    // finished and counted.
    bool quitMessage = !gPlatform->PumpMessages();
    if (Control.controlMode == kControlJoystick || Control.controlMode == kControlKeyboard) {
      uint32_t x = 0, y = 0;
      bool ok = gPlatform->ReadJoystick(&x, &y);
      NoteJoystickReading(ok, x, y);
      SampleJoystick(ok, x, y);
    }
    // Presenting comes before the step and sets FrameClock, which the notes and logs later in this
    // pass use.
    if (DisplayDevice* device = Displays().FindDevice(Control.displayIndex)) device->PresentDevice();
    if (Control.controlMode == kControlInstallation) {
      // At most 15 polls a pass, so a flood of datagrams cannot hold up the loop; the first poll
      // that returns 0 ends it sooner.
      for (int i = 0; i < 15; ++i)
        if (PollInstallationLink() == 0) break;
      TrackerReading reading = LastTrackerReading();
      NoteTrackerReading(reading.x, reading.y, reading.count);
    }
    SceneStep();
    if (Control.controlMode == kControlInstallation) EndInstallationPass();
    NoteStatusPass(FrameClock);
    PublishStatusPass(gPass, FrameClock);
    NoteVisitPass(FrameClock);
    TickSceneChangeLog(FrameClock);
    TakeFinishedLoading();
    if (gPass == 0) NoteFirstFrame();
    // The platform gets this pass's own number, before the counter moves on.
    bool goOn = gPlatform->EndPass(gPass);
    ++gPass;
    if (quitMessage || !goOn) break;
  }
  return 0;
}

void Shutdown() {
  const ClockHitches hitches = CountedClockHitches();
  if (hitches.stalls + hitches.stepsBack > 0)
    TraceLog("clock: %llu stalls and %llu steps back in this run; the scenes skipped %lld ms",
             static_cast<unsigned long long>(hitches.stalls), static_cast<unsigned long long>(hitches.stepsBack),
             static_cast<long long>(hitches.skippedMs));
  if (const uint64_t missed = CountedMissedPasses(); missed > 0)
    TraceLog("pacer: %llu passes missed in this run", static_cast<unsigned long long>(missed));
  // Each scene's share, 0 included: a frame too heavy for the rate shows in its scene.
  for (int32_t id = 0; id < kSceneCount && CountedPacedPasses() > 0; ++id)
    TraceLog("pacer: %s missed %llu passes", SceneFor(id)->name,
             static_cast<unsigned long long>(CountedMissedPasses(id)));
  // Loading is finished before the scenes are stopped below.
  FinishLoading();
  // Before the scenes stop: a visit in progress is written with what it reached.
  FinishVisitStats();
  FlushSceneChangeLog();
  for (int32_t id = 0; id < kSceneCount; ++id) SceneFor(id)->Stop();
  if (Control.controlMode == kControlInstallation) StopInstallationLink();
  AudioShutdown();
}

// Returns 0 after a run, 1 without frame buffers or a window, 2 when the displays cannot be
// listed, 3 when the device does not open and 4 when it opens but does not start. The exits with 1
// and 2 come before LoadAll, so they skip Shutdown.
int RunProgram(DisplaySystem* displays) {
  TraceLog("#TULP II#");
  if (!AllocateFrameBuffers()) return 1;
  if (gPlatform->CreateMainWindow(&gWindow) < 0) return 1;
  Displays().SetSystem(displays);
  if (Displays().EnumerateDevices() < 0) return 2;
  // Loading must precede the reset, which keeps the text image loaded here and requests the first
  // scene.
  LoadAll();
  ResetControlBlock();
  Displays().SetDeviceMode(Control.displayIndex, kScreenWidth, kScreenHeight, 32);
  Displays().SetPresentCallback(Control.displayIndex, PresentFrame);
  DisplayDevice* device = Displays().FindDevice(Control.displayIndex);
  const bool opened = device != nullptr && device->OpenDevice(gWindow) == 0;
  const bool started = opened && device->StartDevice() == 0;
  if (!started) {
    // What the loads and the control block started is closed as after a run:
    // the sound output's device and WAV file, the installation link.
    Shutdown();
    return opened ? 4 : 3;
  }
  MainLoop();
  Shutdown();
  return 0;
}
