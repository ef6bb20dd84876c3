// Where the mix goes: an audio device that pulls it, or the game clock that
// pushes it (headless runs, --nosound, no usable device), optionally into a
// WAV file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using RenderMix = void (*)(int16_t* out, size_t frames);

// An audio device that pulls the mix from a thread of its own. The windowed
// game installs the SDL one; headless runs and the portable tests have none.
struct AudioDevice {
  // Starts pulling from `render` at 44,100 Hz, 16-bit stereo; false when
  // there is no device, with the reason in error.
  bool (*open)(RenderMix render, std::string* error);
  void (*close)();
};

// What the shell hands the sound output when it starts it.
struct AudioStartSettings {
  // The machine's device; none for a headless run, whose mix follows the game clock.
  const AudioDevice* device = nullptr;
};

// Opens the `--audio-out` file, when one is set and not yet open; false with a
// reason when it cannot be written. The game opens it before anything starts.
bool AudioOpenFile(std::string* error);
// True when the `--audio-out` file could not be opened or completed.
bool AudioFileFailed();

// Opens the output: the device, unless --nosound or --audio-out rule it out.
// False when the device could not start; the mixer then runs on the game
// clock, silent. Once started, later calls change nothing until AudioShutdown.
bool AudioStartOutput(const AudioStartSettings& settings);
// True when the last start wanted a device and it would not open.
bool AudioDeviceFailed();
// True while a device pulls the mix (and AudioClockTick does nothing).
bool AudioDeviceRunning();
