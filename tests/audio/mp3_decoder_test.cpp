#include "audio/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

std::string Fixture(const char* name) { return std::string(MEZRIN_FIXTURES) + "/audio/" + name; }

// Rising zero crossings of one channel per second.
double ToneFrequency(const DecodedSound& sound, int channel) {
  int crossings = 0;
  const size_t frames = sound.Frames();
  for (size_t i = 1; i < frames; ++i) {
    int16_t before = sound.samples[(i - 1) * sound.channels + channel];
    int16_t now = sound.samples[i * sound.channels + channel];
    if (before < 0 && now >= 0) ++crossings;
  }
  return crossings * static_cast<double>(sound.rate) / static_cast<double>(frames);
}

int Peak(const DecodedSound& sound) {
  int peak = 0;
  for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(Mp3Decoder, DecodesWholeFileWithoutEncoderDelayOrPadding) {
  struct Case {
    const char* file;
    int channels;
    int rate;
    size_t frames;
    double leftHz, rightHz;
    int peak;
  };
  const Case cases[] = {
      {"tone440_mono.mp3", 1, 44100, 44100, 440.0, 440.0, 16384},
      {"tone_stereo_22k.mp3", 2, 22050, 11025, 440.0, 660.0, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DecodedSound sound;
    ASSERT_TRUE(DecodeMp3File(Fixture(c.file), &sound));
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.rate, c.rate);
    // Gapless decoding gives back exactly the frames that were encoded.
    EXPECT_EQ(sound.Frames(), c.frames);
    EXPECT_NEAR(ToneFrequency(sound, 0), c.leftHz, 4.0);
    EXPECT_NEAR(ToneFrequency(sound, c.channels - 1), c.rightHz, 4.0);
    EXPECT_NEAR(Peak(sound), c.peak, c.peak / 20);
  }
}

TEST(Mp3Decoder, MissingOrForeignFilesFailAndLeaveNothing) {
  for (const char* name : {"no_such_file.mp3", "not_mp3.mp3"}) {
    SCOPED_TRACE(name);
    DecodedSound sound;
    sound.channels = 2;
    sound.samples.assign(10, 1);
    EXPECT_FALSE(DecodeMp3File(Fixture(name), &sound));
    EXPECT_EQ(sound.channels, 0);
    EXPECT_TRUE(sound.samples.empty());
  }
}

}  // namespace
