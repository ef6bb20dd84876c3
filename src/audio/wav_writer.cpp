/*
 * Streams 16-bit stereo samples to disk as a WAV file. WavOpen writes a header for zero frames,
 * WavWrite appends samples and counts them, and WavFinish seeks back to put in the real sizes. A
 * failed write is kept in the writer's failed flag and reported only by WavFinish.
 */
#include "audio/wav_writer.h"

#include <algorithm>
#include <cstring>

#include "audio/mixer.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kFrameBytes = 4;
// Beyond this the 32-bit RIFF sizes would wrap; the file stops growing there.
constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - kHeaderBytes) / kFrameBytes;

void PutLe(unsigned char* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void FillHeader(unsigned char* h, uint64_t frames) {
  const uint32_t dataBytes = static_cast<uint32_t>(frames * kFrameBytes);
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so 44 header bytes count as 36.
  PutLe(h + 4, 36 + dataBytes, 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, 1, 2);  // PCM
  PutLe(h + 22, 2, 2);
  PutLe(h + 24, kMixRate, 4);
  PutLe(h + 28, kMixRate * kFrameBytes, 4);
  PutLe(h + 32, kFrameBytes, 2);
  PutLe(h + 34, 16, 2);
  std::memcpy(h + 36, "data", 4);
  PutLe(h + 40, dataBytes, 4);
}

}  // namespace

bool WavOpen(WavWriter* writer, const std::string& path) {
  *writer = WavWriter{};
  writer->file = std::fopen(path.c_str(), "wb");
  if (writer->file == nullptr) return false;
  unsigned char header[kHeaderBytes];
  FillHeader(header, 0);
  writer->failed = std::fwrite(header, 1, sizeof header, writer->file) != sizeof header;
  return true;
}

void WavWrite(WavWriter* writer, const int16_t* stereo, size_t frames) {
  if (writer->file == nullptr) return;
  // The count never passes kMaxFrames, so the subtraction cannot wrap; at the limit frames becomes
  // 0 and the rest is dropped without setting failed.
  if (frames > kMaxFrames - writer->frames) frames = static_cast<size_t>(kMaxFrames - writer->frames);
  unsigned char bytes[4096];
  size_t done = 0;
  while (done < frames) {
    // The buffer holds 4096 / 4 = 1024 frames, so 2500 frames go out as 1024, 1024 and 452.
    const size_t n = std::min(frames - done, sizeof bytes / kFrameBytes);
    for (size_t i = 0; i < n * 2; ++i) {
      const uint16_t s = static_cast<uint16_t>(stereo[done * 2 + i]);
      bytes[2 * i] = static_cast<unsigned char>(s);
      bytes[2 * i + 1] = static_cast<unsigned char>(s >> 8);
    }
    if (std::fwrite(bytes, kFrameBytes, n, writer->file) != n) writer->failed = true;
    done += n;
  }
  writer->frames += frames;
}

bool WavFinish(WavWriter* writer) {
  if (writer->file == nullptr) return false;
  unsigned char header[kHeaderBytes];
  FillHeader(header, writer->frames);
  bool ok = !writer->failed && std::fseek(writer->file, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, sizeof header, writer->file) == sizeof header;
  // fclose comes before the && so that the file is closed even after an earlier failure.
  ok = std::fclose(writer->file) == 0 && ok;
  writer->file = nullptr;
  return ok;
}
