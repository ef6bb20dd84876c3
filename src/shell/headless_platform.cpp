#include "shell/headless_platform.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "display/display_manager.h"
#include "shell/ending_signals.h"
#include "shell/frame_times.h"
#include "shell/input_recorder.h"
#include "shell/pass_pacer.h"
#include "shell/pass_record.h"
#include "shell/scene_loading.h"
#include "shell/script_player.h"
#include "shell/shell_options.h"

namespace {

std::unique_ptr<PassPacer> gPacer;
std::chrono::steady_clock::time_point gStart;
std::chrono::steady_clock::time_point gFirstPass;  // the timedemo leaves start-up out
std::chrono::steady_clock::time_point gPassStart;
int32_t gPassScene = 0;
bool gQuitTaken = false;  // the pass's script closed the window
uint32_t gLastAudioTick = 0;

uint32_t HeadlessClock();

int32_t HeadlessCreateWindow(void** window) {
  static int token;
  *window = &token;  // there is no window; the display only needs a handle
  return 0;
}

bool HeadlessPump() {
  uint64_t pass = CurrentPass();
  if (pass == 0) gFirstPass = std::chrono::steady_clock::now();
  gPassStart = std::chrono::steady_clock::now();
  gPassScene = Control.sceneId;  // after this pass's restart: the scene the pass runs
  bool goOn = PlayScriptPass(pass);
  // A stop signal ends the run after this pass, as when a window closes.
  if (StopSignalTaken() != 0) {
    Displays().ReleaseAllDevices();
    goOn = false;
  }
  gQuitTaken = !goOn;
  // The mixer's time starts with the first pass, not with loading.
  if (pass == 0) gLastAudioTick = HeadlessClock();
  return goOn;
}

bool HeadlessJoystick(uint32_t* x, uint32_t* y) {
  bool ok = ScriptJoystick(x, y);
  RecordJoystick(ok, ok ? *x : 0, ok ? *y : 0);
  return ok;
}

// A recording carries the clock of every pass; from its first reading on it
// replaces the virtual clock.
bool RecordedClock() {
  uint32_t now = 0;
  return ScriptClock(&now);
}

uint32_t HeadlessClock() {
  uint32_t now = 0;
  if (ScriptClock(&now)) return now;
  if (!Options.realtime) return VirtualClockAt(CurrentPass(), Options.rate);
  now = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count());
  RecordClock(now);
  return now;
}

bool HeadlessEndPass(uint64_t pass) {
  // The mixer has no device here: it runs on the game's clock.
  if (Options.realtime || RecordedClock()) {
    uint32_t now = 0;
    if (!ScriptClock(&now))
      now = static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count());
    // Differences of the wrapping clock, read as signed: a clock that steps back gives a negative one.
    AudioClockTick(static_cast<int32_t>(now - gLastAudioTick));
    gLastAudioTick = now;
  } else {
    AudioClockTick(static_cast<int32_t>(VirtualClockAt(pass + 1, Options.rate) - VirtualClockAt(pass, Options.rate)));
  }
  bool goOn = RunGoesOn(pass);
  RecordPass(pass, !goOn || gQuitTaken || Control.quitRequested == 1);
  if (!Options.timedemo.empty())
    NoteFrameTime(gPassScene,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gPassStart).count());
  // The first frame is out; from the next pass on a run on the game's clock
  // has everything loaded, whatever the loading threads' pace.
  if (pass == 0 && !Options.realtime) FinishLoading();
  if (gPacer) gPacer->WaitForNextPass(gPassScene);
  return goOn;
}

// No audio device: the mixer follows the virtual clock.
const ShellPlatform kHeadless = {HeadlessCreateWindow, HeadlessPump,    HeadlessJoystick,
                                 HeadlessClock,        HeadlessEndPass, nullptr};

}  // namespace

uint32_t VirtualClockAt(uint64_t pass, int32_t rate) {
  return static_cast<uint32_t>(pass * 1000u / static_cast<uint64_t>(rate > 0 ? rate : 100));
}

bool StartHeadless(KeyNameResolver resolve, std::string* error) {
  if (!Options.inputScript.empty()) {
    std::ifstream in(Options.inputScript);
    if (!in) {
      *error = "cannot read input script " + Options.inputScript;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::vector<InputScriptEvent> events;
    if (!ParseInputScript(text.str(), resolve, &events, &why)) {
      *error = Options.inputScript + ": " + why;
      return false;
    }
    LoadScriptEvents(std::move(events));
  }
  ClearFrameTimes();
  gStart = std::chrono::steady_clock::now();
  if (Options.realtime) gPacer = std::make_unique<PassPacer>(Options.rate);
  return true;
}

const ShellPlatform* HeadlessPlatform() { return &kHeadless; }

void FinishHeadless() {
  if (!Options.timedemo.empty()) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gFirstPass).count();
    unsigned long long passes = CurrentPass();
    std::printf("timedemo: %llu passes in %.3f s, %.1f passes per second\n", passes, seconds,
                seconds > 0 ? passes / seconds : 0.0);
    const double unit = MeasureFrameCopy();
    std::printf("timedemo: unit, a memcpy of a written 800 x 600 frame: %.4f ms\n", unit);
    std::fputs(FrameTimeReport(unit).c_str(), stdout);
  }
  gPacer.reset();
}
