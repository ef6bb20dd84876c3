#include "shell/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "audio/sdl_output.h"
#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "core/trace.h"
#include "display/display_manager.h"
#include "shell/attract.h"
#include "shell/control_input.h"
#include "shell/demo_playback.h"
#include "shell/ending_signals.h"
#include "shell/headless_platform.h"
#include "shell/input_recorder.h"
#include "shell/pass_pacer.h"
#include "shell/pass_record.h"
#include "shell/script_player.h"
#include "shell/sdl_gamepad.h"
#include "shell/sdl_keys.h"
#include "shell/shell_options.h"

namespace {

constexpr const char* kTitle = "MEZRIN by Brel/Kavuna";

SDL_Window* gWindow = nullptr;
SDL_Joystick* gJoystick = nullptr;
std::unique_ptr<PassPacer> gPacer;
int32_t gPassScene = 0;
uint32_t gLastAudioTick = 0;
bool gQuitTaken = false;  // the window is closing: this pass is the last

bool IsInvisibleVideoDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

void OpenFirstJoystick() {
  if (gJoystick != nullptr) return;
  if (SDL_NumJoysticks() > 0) {
    gJoystick = SDL_JoystickOpen(0);
    if (gJoystick != nullptr) TraceLog("joystick: %s", SDL_JoystickName(gJoystick));
  }
}

int32_t SdlCreateWindow(void** window) {
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
  gWindow = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
  if (gWindow == nullptr) {
    TraceLog("window: %s", SDL_GetError());
    return kDisplayFailure;
  }
  SDL_ShowCursor(SDL_DISABLE);
  *window = gWindow;
  return 0;
}

// A demo in a window: the demo is the input; the window's own only stops it.
bool PumpDuringPlayback() {
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      Displays().ReleaseAllDevices();
      quit = true;
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
      Control.quitRequested = 1;
    }
  }
  if (StopSignalTaken() != 0) {
    Displays().ReleaseAllDevices();
    quit = true;
  }
  gQuitTaken = !PlayScriptPass(CurrentPass()) || quit;
  return !gQuitTaken;
}

// A visitor's key, from the keyboard or a gamepad's button: recorded and handled.
void TakeKey(bool down, uint32_t code) {
  NoteVisitorKey();
  RecordKey(down, code);
  if (down)
    HandleKeyDown(code);
  else
    HandleKeyUp(code);
}

bool SdlPump() {
  gPassScene = Control.sceneId;  // after this pass's restart: the scene the pass runs
  // The mixer's time (when no device pulls it) starts with the first pass, not with loading.
  if (CurrentPass() == 0) gLastAudioTick = SDL_GetTicks();
  if (IsPlayingDemo()) return PumpDuringPlayback();
  gQuitTaken = false;
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (HandleGamepadEvent(event, TakeKey)) continue;
    switch (event.type) {
      case SDL_QUIT:
        // The window is going away: the screen goes back to the desktop and the loop ends.
        RecordQuit();
        Displays().ReleaseAllDevices();
        quit = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        TakeKey(event.type == SDL_KEYDOWN, KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.scancode));
        break;
      }
      case SDL_MOUSEMOTION:
        // The renderer's logical size turns the pointer into frame pixels. In
        // every mode a moving mouse is a visitor's hand (it stops the autopilot).
        NoteVisitorMouse(event.motion.x, event.motion.y);
        RecordMouse(event.motion.x, event.motion.y);
        if (Control.controlMode == kControlMouse)
          MapMousePosition(static_cast<uint32_t>(event.motion.x), static_cast<uint32_t>(event.motion.y));
        break;
      case SDL_JOYDEVICEADDED:
        OpenFirstJoystick();
        break;
      case SDL_JOYDEVICEREMOVED:
        if (gJoystick != nullptr && event.jdevice.which == SDL_JoystickInstanceID(gJoystick)) {
          SDL_JoystickClose(gJoystick);
          gJoystick = nullptr;
          OpenFirstJoystick();
        }
        break;
      default:
        break;
    }
  }
  // A stop signal ends the game after this pass, as the window's closing does.
  if (StopSignalTaken() != 0) {
    Displays().ReleaseAllDevices();
    quit = true;
  }
  gQuitTaken = quit;
  return !quit;
}

bool SdlJoystick(uint32_t* x, uint32_t* y) {
  if (IsPlayingDemo()) return ScriptJoystick(x, y);
  // A gamepad is read through its mapping; the raw joystick only when it is another device.
  bool ok = ReadGamepad(x, y);
  if (!ok && gJoystick != nullptr && SDL_JoystickGetAttached(gJoystick) &&
      SDL_JoystickInstanceID(gJoystick) != GamepadJoystickId()) {
    ok = true;
    // SDL's axes run -32768..32767; the game expects 0..65535.
    *x = static_cast<uint32_t>(SDL_JoystickGetAxis(gJoystick, 0) + 32768);
    *y = static_cast<uint32_t>(SDL_JoystickGetAxis(gJoystick, 1) + 32768);
  }
  RecordJoystick(ok, ok ? *x : 0, ok ? *y : 0);
  return ok;
}

uint32_t SdlClock() {
  if (IsPlayingDemo()) {
    uint32_t recorded = 0;
    return ScriptClock(&recorded) ? recorded : VirtualClockAt(CurrentPass(), Options.rate);
  }
  uint32_t now = SDL_GetTicks();
  RecordClock(now);
  return now;
}

bool SdlEndPass(uint64_t pass) {
  bool goOn = RunGoesOn(pass);
  RecordPass(pass, !goOn || gQuitTaken || Control.quitRequested == 1);
  gPacer->WaitForNextPass(gPassScene);
  // Without a device (--nosound, or it would not start) the mixer runs on the game's clock.
  uint32_t now = SDL_GetTicks();
  AudioClockTick(static_cast<int32_t>(now - gLastAudioTick));
  gLastAudioTick = now;
  return goOn;
}

const ShellPlatform kSdl = {SdlCreateWindow, SdlPump, SdlJoystick, SdlClock, SdlEndPass, SdlAudioDevice()};

}  // namespace

bool StartSdlPlatform(std::string* error) {
  // The window's class name is the title too; SDL reads it from the environment.
  setenv("SDL_VIDEO_X11_WMCLASS", kTitle, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kTitle, 0);
  // The game's own handlers end it for every signal (shell/ending_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    *error = std::string("video could not start: SDL said: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to a driver that draws into memory: a
  // game nobody can see, running for ever. Only a driver asked for by name
  // is taken as it is.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (chosen == nullptr || *chosen == 0) && IsInvisibleVideoDriver(driver)) {
    *error = std::string("no display to show the game on (SDL fell back to its '") + driver +
             "' video driver; is DISPLAY or WAYLAND_DISPLAY set?); --headless plays without one";
    SDL_Quit();
    return false;
  }
  OpenFirstJoystick();
  OpenFirstGamepad();
  gPacer = std::make_unique<PassPacer>(Options.rate);
  return true;
}

const ShellPlatform* SdlPlatform() { return &kSdl; }

void FinishSdlPlatform() {
  CloseGamepad();
  if (gJoystick != nullptr) SDL_JoystickClose(gJoystick);
  gJoystick = nullptr;
  if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  SDL_Quit();
}
