// Encoding the pack's sounds to MP3 with LAME.
#pragma once

#include <string>

#include "synth.h"

// Mono MP3 at kSoundRate, constant bit rate, with the LAME tag that carries
// the encoder delay and padding, so a gapless decoder gives back exactly
// these frames and a loop joins without a gap. Samples are clipped to -1..1.
bool WriteMp3(const std::string& path, const Samples& samples);
