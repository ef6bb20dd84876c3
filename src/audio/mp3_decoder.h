// Whole-file MP3 decoding. Every sample of the game is decoded once, at
// start-up, into memory; the mixer plays from that copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  int32_t channels = 0;          // 1 mono, 2 stereo
  int32_t rate = 0;              // frames per second, the sample's own frequency
  std::vector<int16_t> samples;  // interleaved when stereo

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Decodes the whole file with gapless decoding (encoder delay and padding cut
// away, so a looped sample joins without a gap). False, with `out` cleared,
// when the file is missing, is not MP3, changes format midway or holds no audio.
bool DecodeMp3File(const std::string& path, DecodedSound* out);
