// Where the mix goes: an audio device that pulls it, or the game clock that
// pushes it (headless runs, --nosound, no usable device), optionally into a
// WAV file.
#pragma once

// Opens the output chosen by the settings. False when a device was wanted but
// could not start; the mixer then runs on the game clock, silent.
bool AudioStartOutput();
// True while a device pulls the mix (and AudioClockTick does nothing).
bool AudioDeviceRunning();
