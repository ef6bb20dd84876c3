// Start-up, the main loop and scene control.
#pragma once

#include <cstdint>

struct AudioDevice;
class DisplaySystem;

// What the shell needs from the machine it runs on: a window with its
// messages, joystick 0, the millisecond clock, the end of each pass and the
// sound device.
struct ShellPlatform {
  // 0, or a negative code; *window receives the window's handle.
  int32_t (*CreateMainWindow)(void** window);
  // Handles every waiting message through the input handlers; false once the
  // quit message (the window was destroyed) has been taken.
  bool (*PumpMessages)();
  // Joystick 0 on the scale 0..65535; false when none can be read.
  bool (*ReadJoystick)(uint32_t* x, uint32_t* y);
  // Milliseconds, unsigned, wrapping.
  uint32_t (*ReadClock)();
  // Runs after every pass (pacing, recording); false ends the run.
  bool (*EndPass)(uint64_t pass);
  // Where the mix is heard; none when the game clock drives the mixer.
  const AudioDevice* audio;
};

void SetShellPlatform(const ShellPlatform* platform);

// The program entry after the settings are read. Start-up in its order:
// the banner traced, the frame buffers, the window, the display devices
// enumerated, every scene loaded (LoadAll), the control block reset (a
// restart pending, so the first pass starts the scene), the display mode and
// PresentFrame as the present callback, the device opened and started; then
// the main loop until it ends, and the shutdown. The result is the process
// exit code (0 normal, 1 window, 2 enumeration, 3 display open, 4 display
// surfaces).
int RunProgram(DisplaySystem* displays);

void LoadAll();
void ResetControlBlock();
int MainLoop();
void Restart();
void PresentFrame(uint8_t* surface, int32_t pitch);
void TimedUpdate(int32_t elapsed);
void SceneStep();
void Shutdown();

// Number of the pass that is running (0 for the first).
uint64_t CurrentPass();
// At the end of pass `pass`: false once --frames passes have run or the game
// has come back to the intro --loops times.
bool RunGoesOn(uint64_t pass);
