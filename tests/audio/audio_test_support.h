// Generated sounds and measurements of the mixed output for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/mp3_decoder.h"
#include "core/numeric.h"

namespace audio_test {

inline DecodedSound Sine(double hz, int rate, size_t frames, double amplitude) {
  DecodedSound sound;
  sound.channels = 1;
  sound.rate = rate;
  for (size_t i = 0; i < frames; ++i)
    sound.samples.push_back(
        static_cast<int16_t>(SaturatingTrunc(std::round(amplitude * std::sin(2.0 * M_PI * hz * i / rate)))));
  return sound;
}

// A constant level: any jump in the mix shows up as a jump in the output.
inline DecodedSound Level(int16_t value, size_t frames, int rate = kMixRate) {
  DecodedSound sound;
  sound.channels = 1;
  sound.rate = rate;
  sound.samples.assign(frames, value);
  return sound;
}

// The next `frames` frames of the mix, interleaved left, right.
inline std::vector<int16_t> Render(size_t frames) {
  std::vector<int16_t> out(frames * 2);
  MixerRender(out.data(), frames);
  return out;
}

inline double Rms(const std::vector<int16_t>& stereo, int channel) {
  double sum = 0.0;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 0; i < frames; ++i) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
  return frames > 0 ? std::sqrt(sum / frames) : 0.0;
}

// Rising zero crossings per second of one channel.
inline double Frequency(const std::vector<int16_t>& stereo, int channel) {
  int crossings = 0;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 1; i < frames; ++i)
    if (stereo[2 * (i - 1) + channel] < 0 && stereo[2 * i + channel] >= 0) ++crossings;
  return crossings * double(kMixRate) / frames;
}

// The largest change from one frame to the next on either side.
inline int LargestJump(const std::vector<int16_t>& stereo) {
  int jump = 0;
  for (size_t i = 2; i < stereo.size(); ++i) jump = std::max(jump, std::abs(stereo[i] - stereo[i - 2]));
  return jump;
}

inline bool Silent(const std::vector<int16_t>& stereo) {
  for (int16_t s : stereo)
    if (s != 0) return false;
  return true;
}

// A file's bytes, for tests that cut or damage a sound.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace audio_test
