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
  // Without a LAME tag the library only estimates the length from the file's
  // size, which a cut file shrinks with it; with one, the tag's count stands.
  long delay = -1;
  double unused = 0.0;
  if (mpg123_getstate(handle, MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK && delay >= 0) {
    const off_t stated = mpg123_length(handle);
    if (stated > 0) out->statedFrames = static_cast<int64_t>(stated);
  }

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
      if (newRate != rate || newChannels != channels) {
        out->damaged = true;
        break;
      }
      continue;
    }
    if (result != MPG123_OK) {
      out->damaged = true;
      break;
    }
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

std::string DecodedSoundShortfall(const DecodedSound& sound) {
  if (sound.rate <= 0) return "";
  const auto ms = [&](int64_t frames) { return std::to_string(frames * 1000 / sound.rate); };
  const int64_t frames = static_cast<int64_t>(sound.Frames());
  if (sound.damaged) {
    std::string text = "damaged: decoding fails after " + ms(frames) + " ms";
    if (sound.statedFrames > 0) text += " of " + ms(sound.statedFrames);
    return text;
  }
  if (sound.statedFrames > frames)
    return "cut short: it decodes to " + ms(frames) + " of " + ms(sound.statedFrames) + " ms";
  return "";
}

namespace {

// MPEG-1, -2 and -2.5 sample rates by the header's version bits (3, 2, 0).
int32_t FrameRate(int version, int index) {
  static const int32_t kMpeg1[3] = {44100, 48000, 32000};
  if (index > 2 || version == 1) return 0;
  const int32_t rate = kMpeg1[index];
  return version == 3 ? rate : version == 2 ? rate / 2 : rate / 4;
}

}  // namespace

Mp3FrameStart ReadMp3FrameStart(const uint8_t* bytes, size_t size) {
  Mp3FrameStart start;
  size_t at = 0;
  // ID3v2: "ID3", version, flags, then a size in four 7-bit bytes; a footer adds 10.
  if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    const size_t tag = (size_t{bytes[6]} & 0x7f) << 21 | (size_t{bytes[7]} & 0x7f) << 14 |
                       (size_t{bytes[8]} & 0x7f) << 7 | (size_t{bytes[9]} & 0x7f);
    at = 10 + tag + ((bytes[5] & 0x10) != 0 ? 10 : 0);
  }
  if (at + 4 > size) return start;
  const uint8_t* h = bytes + at;
  const int version = (h[1] >> 3) & 3;
  const int layer = (h[1] >> 1) & 3;
  const int bitrate = h[2] >> 4;
  const int32_t rate = FrameRate(version, (h[2] >> 2) & 3);
  if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0 || layer == 0 || bitrate == 0 || bitrate == 15 || rate == 0) return start;
  start.offset = static_cast<int64_t>(at);
  start.rate = rate;
  start.channels = (h[3] >> 6) == 3 ? 1 : 2;
  return start;
}
