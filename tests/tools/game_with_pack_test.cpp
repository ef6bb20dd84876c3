// The game itself, run headless on the built pack: what it plays is heard,
// and nothing of it clips.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack_fixture.h"

namespace {

struct Mix {
  double rms = 0.0;
  int peak = 0;
  int clipped = 0;
};

// 16-bit stereo frames from the game's WAV capture, from `fromSecond` on.
Mix MeasureWav(const std::string& path, double fromSecond) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Mix mix;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return mix;
  const size_t first = 44 + static_cast<size_t>(fromSecond * 44100) * 4;
  double sum = 0.0;
  size_t count = 0;
  for (size_t i = first; i + 1 < bytes.size(); i += 2, ++count) {
    const int s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    sum += static_cast<double>(s) * s;
    mix.peak = std::max(mix.peak, std::abs(s));
    mix.clipped += s >= 32767 || s <= -32768;
  }
  mix.rms = count > 0 ? std::sqrt(sum / count) : 0.0;
  return mix;
}

TEST(GameWithPack, IntroDronesAndChimesAreHeardWithoutClipping) {
  const std::string wav = ScratchDirectory("game") + "/intro.wav";
  // Seven seconds at 100 passes a second: the four-second fade-in, then the
  // drones at full master volume.
  const std::string command = std::string(MEZRIN_BINARY_DIR) + "/mezrin --headless --frames 700 --seed 7 --data " +
                              BuiltPack() + " --audio-out " + wav + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const Mix mix = MeasureWav(wav, 4.5);
  EXPECT_GT(mix.rms, 300.0);
  EXPECT_EQ(mix.clipped, 0);
  EXPECT_LT(mix.peak, 30000);
}

}  // namespace
