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
  // The length the file's LAME tag gives, in frames; 0 when it has none. A
  // file cut short decodes to fewer.
  int64_t statedFrames = 0;
  // The decoder gave up part-way (damage, or another format after it): the
  // samples are what came before.
  bool damaged = false;

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Decodes the whole file with gapless decoding (encoder delay and padding cut
// away, so a looped sample joins without a gap). False, with `out` cleared,
// when the file is missing, is not MP3 or holds no audio. A file that fails
// or changes format part-way gives what came before, marked damaged.
bool DecodeMp3File(const std::string& path, DecodedSound* out);

// Whether the sound is shorter than its file says, and how: "" when whole,
// else "cut short: ..." or "damaged: ..." with the lengths in milliseconds.
std::string DecodedSoundShortfall(const DecodedSound& sound);

// The first MPEG audio frame's header, read from the file's first bytes
// (after an ID3v2 tag, if any).
struct Mp3FrameStart {
  int64_t offset = -1;  // where the frame starts; -1 when the bytes there are no frame header
  int32_t rate = 0;     // frames per second
  int32_t channels = 0;
};
Mp3FrameStart ReadMp3FrameStart(const uint8_t* bytes, size_t size);
