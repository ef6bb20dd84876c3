// Encoding the pack's sounds to MP3 with LAME.
#pragma once

#include <string>

#include "sound/synth.h"

// Mono MP3 at kSoundRate, constant bit rate, with the LAME tag that carries
// the encoder delay and padding, so a gapless decoder gives back exactly
// these frames. Samples are clipped to -1..1.
//
// A looping sound is encoded with a little of its own end before it and of
// its start after it, and the tag's delay and padding are widened to cut that
// context away again: the encoder then never sees the loop begin or end in
// silence, and the decoded loop joins itself as smoothly as anywhere inside.
bool WriteMp3(const std::string& path, const Samples& samples, bool looping);

// The frames of loop context on each side.
constexpr int kLoopContextFrames = 1152;
