// The sound bank decoding on its own thread: with a device the game never
// waits for a sound, and what it asked of one is done once the sound is in;
// on the game clock the game waits, so the mix is the same as a bank loaded
// before the first play.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/sound_bank.h"
#include "audio/sound_table.h"
#include "audio_test_support.h"

namespace {

using namespace audio_test;

const std::string kLoadingTone = std::string(MEZRIN_FIXTURES) + "/audio/tone440_mono.mp3";

// Every sound of the bank decodes to the fixture tone once the gate opens.
std::mutex gGateLock;
std::condition_variable gGateOpened;
bool gGateOpen = false;

void SetGate(bool open) {
  std::lock_guard<std::mutex> guard(gGateLock);
  gGateOpen = open;
  gGateOpened.notify_all();
}

bool GatedTone(const std::string&, DecodedSound* out) {
  std::unique_lock<std::mutex> guard(gGateLock);
  gGateOpened.wait(guard, [] { return gGateOpen; });
  return DecodeMp3File(kLoadingTone, out);
}

// A device that takes the mix and never pulls it: the test renders by hand.
bool OpenQuietDevice(RenderMix, std::string*) { return true; }
void CloseQuietDevice() {}
const AudioDevice kQuietDevice = {OpenQuietDevice, CloseQuietDevice};

constexpr SoundId kIntroLoop = 34, kIntroLoop2 = 35, kWalk = 13;

class SoundLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundBankClear();
    SetGate(false);
    SetSoundDecoder(GatedTone);
  }
  void TearDown() override {
    SetGate(true);
    SoundBankClear();
    SetSoundDecoder(nullptr);
    AudioShutdown();
  }
};

TEST_F(SoundLoadingTest, WithADeviceTheGameGoesOnAndTheSoundIsPlayedAsAskedOnceIn) {
  ASSERT_TRUE(AudioStartOutput(AudioStartSettings{&kQuietDevice}));
  StartSoundLoading();
  // None of these may wait: the gate is shut until they are done.
  SoundPlay(kIntroLoop, 100, 1);
  SoundPlay(kIntroLoop, 30, 1);  // a loop waiting for its sound counts as running
  SoundSetAttributes(kIntroLoop, 22050, 50, -100);
  SoundPlay(kIntroLoop2, 100, 1);
  SoundStop(kIntroLoop2);
  SoundPlay(kWalk, 100, 0);
  SoundStop(kWalk);  // a one-shot plays to its end
  TakeDecodedSounds();
  EXPECT_TRUE(SoundsStillLoading());
  EXPECT_EQ(SoundIsLooping(kIntroLoop), 1);
  EXPECT_EQ(SoundIsLooping(kIntroLoop2), 0);
  EXPECT_EQ(MixerSoundingVoices(), 0);

  SetGate(true);
  FinishSoundLoading();
  EXPECT_FALSE(SoundsStillLoading());
  EXPECT_TRUE(MixerIsActive(SoundBank[kIntroLoop].channel));
  EXPECT_TRUE(MixerIsActive(SoundBank[kWalk].channel));
  EXPECT_EQ(SoundBank[kIntroLoop2].channel, 0u);
  EXPECT_EQ(MixerSoundingVoices(), 2);
  SoundStop(kWalk);
  SoundStop(kIntroLoop);
  Render(kRampFrames);
  EXPECT_EQ(MixerSoundingVoices(), 1);  // the walk plays on

  // The loop as it was asked for: at its first play's volume, re-tuned and panned.
  SoundBankClear();
  SetGate(false);
  StartSoundLoading();
  SoundPlay(kIntroLoop, 100, 1);
  SoundSetAttributes(kIntroLoop, 22050, 50, -100);
  SetGate(true);
  FinishSoundLoading();
  Render(kRampFrames);
  const std::vector<int16_t> out = Render(44100);
  EXPECT_GT(Rms(out, 0), 1000.0);
  EXPECT_EQ(Rms(out, 1), 0.0);
  EXPECT_NEAR(Frequency(out, 0), 220.0, 2.0);
}

// The same plays and the same clock, with the sounds decoded long before they
// are asked for, or asked for before the thread has decoded them.
TEST_F(SoundLoadingTest, OnTheGameClockThePlayWaitsAndTheMixIsTheSameWhateverTheThreadsPace) {
  ASSERT_FALSE(AudioStartOutput(AudioStartSettings{nullptr}) && AudioDeviceRunning());
  std::vector<int16_t> mixes[2];
  for (int late = 0; late < 2; ++late) {
    SCOPED_TRACE(late ? "asked for first" : "decoded first");
    SoundBankClear();
    SetGate(late == 0);
    StartSoundLoading();
    if (late == 0) FinishSoundLoading();
    std::thread opener;
    if (late == 1)
      opener = std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetGate(true);
      });
    SoundPlay(kIntroLoop, 60, 1);
    SoundSetAttributes(kIntroLoop, 30000, 80, 40);
    if (opener.joinable()) opener.join();
    mixes[late] = Render(4410);
    SoundPlay(kWalk, 90, 0);
    const std::vector<int16_t> more = Render(4410);
    mixes[late].insert(mixes[late].end(), more.begin(), more.end());
    FinishSoundLoading();
  }
  EXPECT_GT(Rms(mixes[0], 0), 1000.0);
  EXPECT_TRUE(mixes[0] == mixes[1]);
}

}  // namespace
