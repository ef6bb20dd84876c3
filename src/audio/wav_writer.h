// The mixed output as a 16-bit stereo 44,100 Hz WAV file, written while the
// game runs; the header's sizes are filled in when it is finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct WavWriter {
  std::FILE* file = nullptr;
  uint64_t frames = 0;
  bool failed = false;
};

bool WavOpen(WavWriter* writer, const std::string& path);
void WavWrite(WavWriter* writer, const int16_t* stereo, size_t frames);
// Completes the header and closes the file; false when any write failed.
bool WavFinish(WavWriter* writer);
