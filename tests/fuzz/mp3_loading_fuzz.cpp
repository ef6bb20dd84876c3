// libFuzzer target: any bytes as one of the game's sound files, loaded the
// way the sound bank loads its 41 (decoded whole, checked against the file's
// own length, handed to the mixer) and then played, looped and re-tuned
// through a mix. The frame header reader sees the same bytes in memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/audio_output.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_bank.h"
#include "audio/sound_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  static const bool started = AudioStartOutput(AudioStartSettings{});
  (void)started;
  const Mp3FrameStart start = ReadMp3FrameStart(data, size);
  if (start.offset > static_cast<int64_t>(size)) __builtin_trap();
  const std::string path = WriteFuzzFile("sound.mp3", data, size);
  SoundLoad(0, path.c_str());
  SoundPlay(0, 100, 1);
  SoundSetAttributes(0, 100000, 100, -100);
  AudioClockTick(30);
  SoundSetAttributes(0, 100, 50, 100);
  AudioClockTick(30);
  SoundStop(0);
  AudioClockTick(10);
  SoundBankClear();
  return 0;
}
