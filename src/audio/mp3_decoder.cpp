#include "audio/mp3_decoder.h"

#include <mpg123.h>

#include <mutex>

namespace {

// Libraries before 1.27 need the one-time global set-up; later ones ignore it.
void InitialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

struct HandleCloser {
  mpg123_handle* handle;
  ~HandleCloser() {
    if (handle == nullptr) return;
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

bool DecodeOpened(mpg123_handle* handle, DecodedSound* out) {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) return false;
  if (channels != 1 && channels != 2) return false;
  // Pin the output to 16-bit at the stream's own rate and layout, so that
  // nothing is converted on the way and a later format change is an error.
  mpg123_format_none(handle);
  if (mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
  out->channels = channels;
  out->rate = static_cast<int32_t>(rate);

  constexpr size_t kChunk = 8192;  // samples per read
  size_t filled = 0;
  for (;;) {
    out->samples.resize(filled + kChunk);
    size_t done = 0;
    int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(out->samples.data() + filled),
                             kChunk * sizeof(int16_t), &done);
    filled += done / sizeof(int16_t);
    out->samples.resize(filled);
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(handle, &newRate, &newChannels, &encoding);
      if (newRate != rate || newChannels != channels) return false;
      continue;
    }
    if (result != MPG123_OK) return false;
  }
  // A partial frame at the end would leave the channels misaligned.
  out->samples.resize(out->Frames() * static_cast<size_t>(channels));
  return out->Frames() > 0;
}

}  // namespace

bool DecodeMp3File(const std::string& path, DecodedSound* out) {
  *out = DecodedSound{};
  InitialiseLibrary();
  HandleCloser closer{mpg123_new(nullptr, nullptr)};
  mpg123_handle* handle = closer.handle;
  if (handle == nullptr) return false;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // Give up on files that are not MP3 instead of searching them for a frame header.
  mpg123_param(handle, MPG123_RESYNC_LIMIT, 2048, 0.0);
  bool ok = mpg123_open(handle, path.c_str()) == MPG123_OK && DecodeOpened(handle, out);
  if (!ok) *out = DecodedSound{};
  return ok;
}
