#include "shell/headless_platform.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/sound_bank.h"
#include "gfxlib/image_writers.h"
#include "shell/control_block.h"
#include "shell/control_input.h"
#include "shell/pass_pacer.h"
#include "shell/scene_table.h"
#include "shell/shell_options.h"
#include "shell/state_log.h"
#include "shell/trace.h"

namespace {

struct Screenshot {
  uint64_t pass;
  std::string path;
};

std::vector<InputScriptEvent> gEvents;
size_t gNextEvent = 0;
std::vector<Screenshot> gScreenshots;
FILE* gStateLog = nullptr;
bool gJoystickPresent = false;
uint32_t gJoystickX = 0;
uint32_t gJoystickY = 0;
std::unique_ptr<PassPacer> gPacer;
std::chrono::steady_clock::time_point gStart;
std::chrono::steady_clock::time_point gFirstPass;  // the timedemo leaves start-up out
uint32_t gLastAudioTick = 0;

bool ParseScreenshot(const std::string& text, Screenshot* shot) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string number = text.substr(0, colon);
  for (char c : number)
    if (c < '0' || c > '9') return false;
  if (number.size() > 18) return false;
  shot->pass = std::stoull(number);
  shot->path = text.substr(colon + 1);
  return true;
}

int32_t HeadlessCreateWindow(void** window) {
  static int token;
  *window = &token;  // there is no window; the display only needs a handle
  return 0;
}

bool HeadlessPump() {
  uint64_t pass = CurrentPass();
  if (pass == 0) gFirstPass = std::chrono::steady_clock::now();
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
    }
  }
  return true;
}

bool HeadlessJoystick(uint32_t* x, uint32_t* y) {
  if (!gJoystickPresent) return false;
  *x = gJoystickX;
  *y = gJoystickY;
  return true;
}

uint32_t HeadlessClock() {
  if (Options.realtime)
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count());
  return VirtualClockAt(CurrentPass(), Options.rate);
}

bool HeadlessEndPass(uint64_t pass) {
  // The mixer has no device here: it runs on the game's clock, virtual or real.
  if (Options.realtime) {
    uint32_t now = HeadlessClock();
    AudioClockTick(now - gLastAudioTick);
    gLastAudioTick = now;
  } else {
    AudioClockTick(VirtualClockAt(pass + 1, Options.rate) - VirtualClockAt(pass, Options.rate));
  }
  if (gStateLog != nullptr) {
    std::string line = StateLine(pass);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), gStateLog);
  }
  for (const Screenshot& shot : gScreenshots)
    if (shot.pass == pass && !WritePng(shot.path, FrameBuffer, kScreenWidth, kScreenHeight))
      std::fprintf(stderr, "mezrin: cannot write screenshot %s\n", shot.path.c_str());
  if (gPacer) gPacer->WaitForNextPass();
  return Options.frames == 0 || pass + 1 < static_cast<uint64_t>(Options.frames);
}

const ShellPlatform kHeadless = {HeadlessCreateWindow, HeadlessPump, HeadlessJoystick, HeadlessClock,
                                 HeadlessEndPass};

}  // namespace

uint32_t VirtualClockAt(uint64_t pass, int32_t rate) {
  return static_cast<uint32_t>(pass * 1000u / static_cast<uint64_t>(rate > 0 ? rate : 100));
}

std::string StateLine(uint64_t pass) {
  std::string line = "{\"pass\":" + std::to_string(pass);
  AppendStateField(&line, "clock", int64_t{FrameClock});
  AppendStateField(&line, "scene", int64_t{Control.sceneId});
  AppendStateField(&line, "px", double{PlayerPosition.x});
  AppendStateField(&line, "py", double{PlayerPosition.y});
  AppendStateField(&line, "cx", double{PlayerCentre.cx});
  AppendStateField(&line, "cy", double{PlayerCentre.cy});
  AppendStateField(&line, "banner", int64_t{Control.bannerShown});
  AppendStateField(&line, "restart", int64_t{Control.restartRequested});
  AppendStateField(&line, "keys", int64_t{Control.keysDown});
  if (const SceneEntryPoints* scene = SceneFor(Control.sceneId))
    if (scene->LogState != nullptr) scene->LogState(&line);
  line += '}';
  return line;
}

bool StartHeadless(KeyNameResolver resolve, std::string* error) {
  gEvents.clear();
  gNextEvent = 0;
  gScreenshots.clear();
  for (const std::string& text : Options.screenshots) {
    Screenshot shot;
    if (!ParseScreenshot(text, &shot)) {
      *error = "setting 'screenshot' takes PASS:FILE.png, not '" + text + "'";
      return false;
    }
    gScreenshots.push_back(shot);
  }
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
  if (!Options.logState.empty()) {
    gStateLog = std::fopen(Options.logState.c_str(), "wb");
    if (gStateLog == nullptr) {
      *error = "cannot write state log " + Options.logState;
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
  if (gStateLog != nullptr) std::fclose(gStateLog);
  gStateLog = nullptr;
  gPacer.reset();
}
