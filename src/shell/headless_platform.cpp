#include "shell/headless_platform.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/sound_bank.h"
#include "display/display_manager.h"
#include "core/control_block.h"
#include "shell/control_input.h"
#include "shell/pass_pacer.h"
#include "shell/pass_record.h"
#include "core/shell_options.h"

namespace {

std::vector<InputScriptEvent> gEvents;
size_t gNextEvent = 0;
bool gJoystickPresent = false;
uint32_t gJoystickX = 0;
uint32_t gJoystickY = 0;
// A recording carries the clock of every pass; from its first reading on it replaces the virtual clock.
bool gScriptClock = false;
uint32_t gScriptClockNow = 0;
std::unique_ptr<PassPacer> gPacer;
std::chrono::steady_clock::time_point gStart;
std::chrono::steady_clock::time_point gFirstPass;  // the timedemo leaves start-up out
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
  bool goOn = true;
  while (gNextEvent < gEvents.size() && gEvents[gNextEvent].pass <= pass) {
    const InputScriptEvent& e = gEvents[gNextEvent++];
    if (e.pass < pass) continue;
    switch (e.kind) {
      case InputScriptEvent::kKeyDown:
        HandleKeyDown(e.keyCode);
        break;
      case InputScriptEvent::kKeyUp:
        HandleKeyUp(e.keyCode);
        break;
      case InputScriptEvent::kMouse:
        if (Control.controlMode == kControlMouse)
          MapMousePosition(static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y));
        break;
      case InputScriptEvent::kJoystick:
        gJoystickPresent = true;
        gJoystickX = static_cast<uint32_t>(e.x);
        gJoystickY = static_cast<uint32_t>(e.y);
        break;
      case InputScriptEvent::kJoystickNone:
        gJoystickPresent = false;
        break;
      case InputScriptEvent::kPosition:
        PlayerPosition.x = e.px;
        PlayerPosition.y = e.py;
        break;
      case InputScriptEvent::kClock:
        gScriptClock = true;
        gScriptClockNow = static_cast<uint32_t>(e.x);
        break;
      case InputScriptEvent::kDatagram:  // only demos carry them, and scripts are read without
        break;
      case InputScriptEvent::kQuit:
        // As when the window is destroyed: the screen is given back and the loop ends after this pass.
        Displays().ReleaseAllDevices();
        goOn = false;
        break;
    }
  }
  // The mixer's time starts with the first pass, not with loading.
  if (pass == 0) gLastAudioTick = HeadlessClock();
  return goOn;
}

bool HeadlessJoystick(uint32_t* x, uint32_t* y) {
  if (!gJoystickPresent) return false;
  *x = gJoystickX;
  *y = gJoystickY;
  return true;
}

uint32_t HeadlessClock() {
  if (gScriptClock) return gScriptClockNow;
  if (Options.realtime)
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count());
  return VirtualClockAt(CurrentPass(), Options.rate);
}

bool HeadlessEndPass(uint64_t pass) {
  // The mixer has no device here: it runs on the game's clock.
  if (Options.realtime || gScriptClock) {
    uint32_t now = HeadlessClock();
    AudioClockTick(now - gLastAudioTick);
    gLastAudioTick = now;
  } else {
    AudioClockTick(VirtualClockAt(pass + 1, Options.rate) - VirtualClockAt(pass, Options.rate));
  }
  RecordPass(pass);
  if (gPacer) gPacer->WaitForNextPass();
  return Options.frames == 0 || pass + 1 < static_cast<uint64_t>(Options.frames);
}

const ShellPlatform kHeadless = {HeadlessCreateWindow, HeadlessPump, HeadlessJoystick, HeadlessClock,
                                 HeadlessEndPass};

}  // namespace

uint32_t VirtualClockAt(uint64_t pass, int32_t rate) {
  return static_cast<uint32_t>(pass * 1000u / static_cast<uint64_t>(rate > 0 ? rate : 100));
}

bool StartHeadless(KeyNameResolver resolve, std::string* error) {
  gEvents.clear();
  gNextEvent = 0;
  gScriptClock = false;
  gJoystickPresent = false;
  if (!Options.inputScript.empty()) {
    std::ifstream in(Options.inputScript);
    if (!in) {
      *error = "cannot read input script " + Options.inputScript;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!ParseInputScript(text.str(), resolve, &gEvents, &why)) {
      *error = Options.inputScript + ": " + why;
      return false;
    }
  }
  gStart = std::chrono::steady_clock::now();
  if (Options.realtime) gPacer = std::make_unique<PassPacer>(Options.rate);
  return true;
}

const ShellPlatform* HeadlessPlatform() { return &kHeadless; }

void FinishHeadless() {
  if (Options.timedemo) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gFirstPass).count();
    unsigned long long passes = CurrentPass();
    std::printf("timedemo: %llu passes in %.3f s, %.1f passes per second\n", passes, seconds,
                seconds > 0 ? passes / seconds : 0.0);
  }
  gPacer.reset();
}
