#include "sound/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/numeric.h"

namespace {

constexpr int kBitRate = 96;  // kbit/s; plenty for mono effects, small files

struct LameSession {
  lame_global_flags* flags = lame_init();
  ~LameSession() {
    if (flags != nullptr) lame_close(flags);
  }
};

std::vector<short> ToPcm(const Samples& samples) {
  std::vector<short> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double clipped = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0);
    const double scaled = clipped * 32767.0;
    pcm[i] = static_cast<short>(SaturatingTrunc(scaled + (scaled < 0.0 ? -0.5 : 0.5)));
  }
  return pcm;
}

// The loop, with kLoopContextFrames of its end before it and of its start
// after it.
Samples WithLoopContext(const Samples& loop) {
  Samples padded;
  const size_t n = loop.size();
  padded.reserve(n + 2 * kLoopContextFrames);
  for (size_t k = 0; k < kLoopContextFrames; ++k)
    padded.push_back(loop[(n * kLoopContextFrames - kLoopContextFrames + k) % n]);
  padded.insert(padded.end(), loop.begin(), loop.end());
  for (size_t k = 0; k < kLoopContextFrames; ++k) padded.push_back(loop[k % n]);
  return padded;
}

// CRC-16 as the LAME tag uses it (polynomial 0x8005, bits reflected, start 0).
uint16_t TagCrc(const unsigned char* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

// Adds `extra` frames to both the encoder delay and the padding recorded in
// the LAME tag, and seals the tag with its CRC again. false when the tag is
// not where LAME puts it, or does not check out as LAME wrote it.
bool WidenTagTrim(unsigned char* frame, size_t size, int extra) {
  // The Info (constant bit rate) or Xing header follows the side information.
  size_t info = 0;
  for (size_t i = 4; i + 4 <= size && i < 64; ++i) {
    if (std::memcmp(frame + i, "Info", 4) == 0 || std::memcmp(frame + i, "Xing", 4) == 0) {
      info = i;
      break;
    }
  }
  // Info header (120 bytes with all fields), then LAME's 36 bytes: 21 up to
  // the delay and padding, the tag's own CRC in the last two.
  const size_t lame = info + 120;
  const size_t trim = lame + 21;
  const size_t crcAt = lame + 34;
  if (info == 0 || crcAt + 2 > size || std::memcmp(frame + lame, "LAME", 4) != 0) return false;
  if (TagCrc(frame, crcAt) != ((frame[crcAt] << 8) | frame[crcAt + 1])) return false;
  const int delay = ((frame[trim] << 4) | (frame[trim + 1] >> 4)) + extra;
  const int padding = (((frame[trim + 1] & 0x0F) << 8) | frame[trim + 2]) + extra;
  if (delay > 0xFFF || padding > 0xFFF) return false;
  frame[trim] = static_cast<unsigned char>(delay >> 4);
  frame[trim + 1] = static_cast<unsigned char>(((delay & 0x0F) << 4) | (padding >> 8));
  frame[trim + 2] = static_cast<unsigned char>(padding & 0xFF);
  const uint16_t crc = TagCrc(frame, crcAt);
  frame[crcAt] = static_cast<unsigned char>(crc >> 8);
  frame[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
  return true;
}

}  // namespace

bool WriteMp3(const std::string& path, const Samples& samples, bool looping) {
  // LAME fills shared look-up tables while it sets up its first encoder, so
  // parallel builds set up one encoder at a time.
  static std::mutex setup;
  std::unique_lock<std::mutex> setupLock(setup);
  LameSession lame;
  if (lame.flags == nullptr) return false;
  lame_set_in_samplerate(lame.flags, kSoundRate);
  lame_set_out_samplerate(lame.flags, kSoundRate);
  lame_set_num_channels(lame.flags, 1);
  lame_set_mode(lame.flags, MONO);
  lame_set_brate(lame.flags, kBitRate);
  lame_set_quality(lame.flags, 5);
  lame_set_bWriteVbrTag(lame.flags, 1);
  if (lame_init_params(lame.flags) < 0) return false;
  setupLock.unlock();

  std::vector<short> pcm = ToPcm(looping ? WithLoopContext(samples) : samples);
  // LAME's own bound for the worst case: 1.25 x samples + 7200 bytes.
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
  const int encoded = lame_encode_buffer(lame.flags, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                         static_cast<int>(mp3.size()));
  if (encoded < 0) return false;
  const int flushed = lame_encode_flush(lame.flags, mp3.data() + encoded, static_cast<int>(mp3.size()) - encoded);
  if (flushed < 0) return false;
  mp3.resize(static_cast<size_t>(encoded + flushed));

  // The stream opens with a placeholder frame; the real tag, with the final
  // frame count, delay and padding, is only known now.
  unsigned char tag[2880];
  const size_t tagSize = lame_get_lametag_frame(lame.flags, tag, sizeof tag);
  if (tagSize == 0 || tagSize > mp3.size()) return false;
  if (looping && !WidenTagTrim(tag, tagSize, kLoopContextFrames)) return false;
  std::copy(tag, tag + tagSize, mp3.begin());

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
  return std::fclose(file) == 0 && written;
}
