/*
 * Decodes small MP3 fixtures and checks length, format, pitch and peak of the result, then does
 * the same kind of check on files made from them by cutting, inserting or overwriting bytes.
 * Altered files go through a scratch path because DecodeMp3File takes a path, while
 * ReadMp3FrameStart is handed the bytes directly. A cut or damaged sound still decodes with
 * success and carries its shortfall along; only a missing or foreign file fails.
 */
#include "audio/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "audio_test_support.h"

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
  // Divides the crossings by the length in seconds, so the sound must not be empty. The stereo
  // fixture lasts half a second, where one crossing more or less shifts the result by 2 Hz, inside
  // the tolerance of 4.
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
    // The last channel is the right side in stereo and the only one in mono, so one check serves
    // both.
    EXPECT_NEAR(ToneFrequency(sound, c.channels - 1), c.rightHz, 4.0);
    EXPECT_NEAR(Peak(sound), c.peak, c.peak / 20);
  }
}

TEST(Mp3Decoder, MissingOrForeignFilesFailAndLeaveNothing) {
  for (const char* name : {"no_such_file.mp3", "not_mp3.mp3"}) {
    SCOPED_TRACE(name);
    DecodedSound sound;
    // Filled beforehand, so the checks below show that a failure clears old contents and doesn't
    // merely leave them.
    sound.channels = 2;
    sound.samples.assign(10, 1);
    EXPECT_FALSE(DecodeMp3File(Fixture(name), &sound));
    EXPECT_EQ(sound.channels, 0);
    EXPECT_TRUE(sound.samples.empty());
  }
}

std::string WriteScratch(const char* name, const std::string& bytes) {
  const std::string path = testing::TempDir() + "/mezrin-mp3-" + name;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A sound that ends early is said, with how long it should be by its own LAME
// tag; one whose decoding breaks off is marked damaged.
TEST(Mp3Decoder, ACutOrDamagedFileSaysSo) {
  const std::string tone = audio_test::ReadFileBytes(Fixture("tone440_mono.mp3"));
  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;
    const char* shortfall;
  };
  // The half file loses its tail, while the third keeps all its bytes around 4096 inserted zeros.
  // Both yield 471 ms, so length alone can't tell them apart and the damaged flag has to.
  const Case cases[] = {
      {"whole", tone, false, ""},
      {"half", tone.substr(0, tone.size() / 2), false, "cut short: it decodes to 471 of 1000 ms"},
      {"a hole in the middle", tone.substr(0, 8000) + std::string(4096, '\0') + tone.substr(8000), true,
       "damaged: decoding fails after 471 ms of 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound sound;
    ASSERT_TRUE(DecodeMp3File(WriteScratch(c.name, c.bytes), &sound));
    EXPECT_EQ(sound.statedFrames, 44100);
    EXPECT_EQ(sound.damaged, c.damaged);
    EXPECT_EQ(DecodedSoundShortfall(sound), c.shortfall);
  }
}

TEST(Mp3Decoder, FirstFrameIsFoundOnlyAtTheStartOrAfterAnId3Tag) {
  const std::string tone = audio_test::ReadFileBytes(Fixture("tone440_mono.mp3"));
  const std::string stereo = audio_test::ReadFileBytes(Fixture("tone_stereo_22k.mp3"));
  // An ID3v2.4 tag of 20 bytes (size 0x14 in 7-bit bytes) in front.
  const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    int64_t offset;
    int32_t rate, channels;
  };
  // An offset of -1 with rate and channels 0 means no frame was found. After a tag the offset is
  // its 10-byte header plus 20 bytes, 30. Three bytes are too few for the four-byte frame header.
  const Case cases[] = {
      {"mono", tone, 0, 44100, 1},
      {"stereo 22 kHz", stereo, 0, 22050, 2},
      {"after a tag", id3 + tone, 30, 44100, 1},
      {"garbage in front", std::string(100, 'x') + tone, -1, 0, 0},
      {"garbage over the start", std::string(4, '\xff') + tone.substr(4), -1, 0, 0},
      {"too short", tone.substr(0, 3), -1, 0, 0},
      {"a tag and nothing", id3, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mp3FrameStart start = ReadMp3FrameStart(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(start.offset, c.offset);
    EXPECT_EQ(start.rate, c.rate);
    EXPECT_EQ(start.channels, c.channels);
  }
}

}  // namespace
