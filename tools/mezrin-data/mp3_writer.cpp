#include "mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "shell/numeric.h"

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

}  // namespace

bool WriteMp3(const std::string& path, const Samples& samples) {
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
  lame_set_quality(lame.flags, 2);
  lame_set_bWriteVbrTag(lame.flags, 1);
  if (lame_init_params(lame.flags) < 0) return false;
  setupLock.unlock();

  std::vector<short> pcm = ToPcm(samples);
  // LAME's own bound for the worst case: 1.25 x samples + 7200 bytes.
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
  const int encoded = lame_encode_buffer(lame.flags, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                         mp3.data(), static_cast<int>(mp3.size()));
  if (encoded < 0) return false;
  const int flushed = lame_encode_flush(lame.flags, mp3.data() + encoded, static_cast<int>(mp3.size()) - encoded);
  if (flushed < 0) return false;
  mp3.resize(static_cast<size_t>(encoded + flushed));

  // The stream opens with a placeholder frame; the real tag, with the final
  // frame count, delay and padding, is only known now.
  unsigned char tag[2880];
  const size_t tagSize = lame_get_lametag_frame(lame.flags, tag, sizeof tag);
  if (tagSize == 0 || tagSize > mp3.size()) return false;
  std::copy(tag, tag + tagSize, mp3.begin());

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
  return std::fclose(file) == 0 && written;
}
