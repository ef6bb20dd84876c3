/*
 * These tests run the audio output with a WAV file, a working device, a failing device and sound
 * switched off. What they mainly tell apart is who moves the mixer on: the game clock when there
 * is no device, the device's own thread when there is one. Sound bank, settings and driver choice
 * are global to the process, so the fixture resets them around every test.
 */
#include "audio/audio_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/sdl_output.h"
#include "audio/sound_bank.h"
#include "audio/sound_table.h"
#include "audio_test_support.h"
#include "core/settings.h"
#include "core/trace.h"

namespace {

using namespace audio_test;

// Goes from the highest byte down, so 44 AC 00 00 reads as 0xAC44, 44100. Nothing checks the
// range: the caller must know the bytes are there.
uint32_t ReadLe(const std::vector<unsigned char>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

class AudioOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundBankClear();
    ClearSettingsRegistry();
    RegisterAudioSettings();
    Apply("audio-out", "");
    Apply("nosound", "false");
  }
  void TearDown() override {
    // The output stops before the bank is cleared, so no device thread is still mixing its
    // samples. The registry goes last because Apply needs the settings registered.
    AudioShutdown();
    SoundBankClear();
    Apply("audio-out", "");
    Apply("nosound", "false");
    ClearSettingsRegistry();
    unsetenv("SDL_AUDIODRIVER");
  }
  // A failed ASSERT here leaves only this helper; the calling test runs on, marked as failed.
  static void Apply(const char* name, const std::string& value) {
    std::string error;
    ASSERT_TRUE(ApplySetting(name, value, true, &error)) << error;
  }
};

TEST_F(AudioOutput, WavFileFollowsTheGameClockFrameForFrame) {
  struct Case {
    const char* what;
    std::vector<int32_t> ticks;
    // Stereo frames expected in the file, 44.1 for each millisecond mixed.
    uint32_t frames;
  };
  std::vector<int32_t> sixty;
  for (int i = 0; i < 20; ++i) sixty.insert(sixty.end(), {16, 17, 17});
  const Case cases[] = {
      {"100 passes a second", std::vector<int32_t>(100, 10), 44100},
      {"60 passes a second", sixty, 44100},
      {"7 ms passes", std::vector<int32_t>(1000, 7), 308700},
      // Without a device a stall's sound is heard by nobody: one second is mixed.
      {"one long stall", {2500}, 44100},
      {"a clock that ran back mixes nothing", {10, -4000, 10}, 882},
      {"a clock that ran back by almost all of its range", {INT32_MIN, 10}, 441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds side by side run this test at once: each writes a file of its own.
    const std::string path = testing::TempDir() + "/mezrin-audio-out-" + std::to_string(getpid()) + ".wav";
    // The cases share one path, so a file not emptied after the longer 7 ms case would fail the
    // size check of the next.
    Apply("audio-out", path);
    ASSERT_TRUE(AudioStartOutput(AudioStartSettings{SdlAudioDevice()}));  // the file rules the device out
    EXPECT_FALSE(AudioDeviceRunning());
    // A looped constant level has no audible seam, so any frame of the run can be checked against
    // the same value.
    ChannelHandle channel = MixerGetChannel(MixerLoadSample(Level(12345, 100)));
    MixerSetLooping(channel, true);
    MixerSetAttributes(channel, -1, 100, 100);
    MixerPlay(channel);
    for (int32_t ms : c.ticks) AudioClockTick(ms);
    AudioShutdown();

    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> wav((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A 44-byte header and 4 bytes a frame. This must be an ASSERT, as the reads below index
    // without checking.
    ASSERT_EQ(wav.size(), 44u + c.frames * 4);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 441 frames give 36 + 1764 = 1800.
    EXPECT_EQ(ReadLe(wav, 4, 4), 36 + c.frames * 4);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(ReadLe(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(ReadLe(wav, 22, 2), 2u);  // stereo
    EXPECT_EQ(ReadLe(wav, 24, 4), 44100u);
    EXPECT_EQ(ReadLe(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(ReadLe(wav, 40, 4), c.frames * 4);
    // Panned hard right: silence on the left, the level on the right, throughout.
    EXPECT_EQ(ReadLe(wav, 44, 2), 0u);
    EXPECT_EQ(ReadLe(wav, 46, 2), 12345u);
    EXPECT_EQ(ReadLe(wav, wav.size() - 2, 2), 12345u);
    SoundBankClear();
  }
}

TEST_F(AudioOutput, DeviceThatCannotStartLeavesTheGameRunningSilent) {
  // Set before the start, because SDL looks up the driver's name when it opens its audio.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TraceCapture trace;
  EXPECT_FALSE(AudioStartOutput(AudioStartSettings{SdlAudioDevice()}));
  SoundInit();
  EXPECT_TRUE(trace.Contains("**BASS version 2.1 was not loaded\n"));
  EXPECT_FALSE(AudioDeviceRunning());
  // The mixer runs on the game clock, so a one-shot still ends.
  SoundLoad(5, (std::string(MEZRIN_FIXTURES) + "/audio/tone440_mono.mp3").c_str());
  SoundPlay(5, 100, 0);
  EXPECT_TRUE(MixerIsActive(SoundBank[5].channel));
  // 101 passes of 10 ms make 1010 ms of game clock, within which the sound has to end.
  for (int pass = 0; pass < 101; ++pass) AudioClockTick(10);
  EXPECT_FALSE(MixerIsActive(SoundBank[5].channel));
}

TEST_F(AudioOutput, DevicePullsTheMixFromItsOwnThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
  TraceCapture trace;
  ASSERT_TRUE(AudioStartOutput(AudioStartSettings{SdlAudioDevice()}));
  ASSERT_TRUE(AudioDeviceRunning());
  EXPECT_TRUE(trace.Lines().empty());
  ChannelHandle channel = MixerGetChannel(MixerLoadSample(Level(1000, 22050)));
  MixerPlay(channel);
  // The game clock does not drive a device; the device's own pulls end the
  // half-second one-shot, while this thread keeps calling into the mixer.
  AudioClockTick(1000);
  // The tick was twice the sound's length, so had it mixed anything the channel would already be
  // finished.
  EXPECT_TRUE(MixerIsActive(channel));
  // Ten times the sound's length: a device that never pulls fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (MixerIsActive(channel) && std::chrono::steady_clock::now() < deadline) {
    MixerSetAttributes(channel, 30000, 80, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(MixerIsActive(channel));
  AudioShutdown();
  EXPECT_FALSE(AudioDeviceRunning());
}

TEST_F(AudioOutput, NoSoundOpensNoDeviceAndTracesNothing) {
  Apply("nosound", "true");
  // This driver makes a start fail in the test above, so success and an empty trace here show that
  // no device was tried.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TraceCapture trace;
  EXPECT_TRUE(AudioStartOutput(AudioStartSettings{SdlAudioDevice()}));
  EXPECT_FALSE(AudioDeviceRunning());
  EXPECT_TRUE(trace.Lines().empty());
}

}  // namespace
