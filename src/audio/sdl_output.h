// The audio device: SDL pulls the mix from its own thread.
#pragma once

#include "audio/audio_output.h"

// Opens the default output device at 44,100 Hz, 16-bit stereo, and starts it
// pulling from `render`. False when there is no device or it cannot start,
// with SDL's reason in error.
bool SdlAudioOpen(RenderMix render, std::string* error);
void SdlAudioClose();

// The SDL device, for AudioStartSettings.
const AudioDevice* SdlAudioDevice();
