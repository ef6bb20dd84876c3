/*
 * Plays a real MP3 through numbered sound slots and checks the outcome in three places: the slot's
 * fields, the rendered mix, and the captured trace and warning lines. The fixture clears the bank
 * and loads a one-second tone into one slot. A slot remembers its sample and its latest channel,
 * and stop and attribute calls act through that channel, so a one-shot that has been followed by
 * another play runs on by itself. The SoundInit tests fill the whole bank from a data directory
 * that they swap in and put back.
 */
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/sound_table.h"
#include "audio_test_support.h"
#include "core/data_path.h"
#include "core/trace.h"
#include "core/warnings.h"

namespace {

using namespace audio_test;

const std::string kTone = std::string(MEZRIN_FIXTURES) + "/audio/tone440_mono.mp3";
// The level of the fixture, a 440 Hz sine, played as it is.
double FullRms() {
  DecodedSound sound;
  DecodeMp3File(kTone, &sound);
  std::vector<int16_t> stereo;
  // The mono fixture is doubled into interleaved stereo because Rms reads frames of two sides, as
  // Render returns them.
  for (int16_t s : sound.samples) stereo.insert(stereo.end(), {s, s});
  return Rms(stereo, 0);
}
// Computed during static initialisation, in order of definition within the file: kTone has to stay
// above this line, since FullRms reads it.
const double kFullRms = FullRms();
constexpr SoundId kSlot = 4;

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundBankClear();
    SoundLoad(kSlot, kTone.c_str());
    // A fatal failure in SetUp keeps the test body from running, so a fixture that can't be loaded
    // shows up here and not as odd levels later.
    ASSERT_NE(SoundBank[kSlot].sample, 0u);
  }
  void TearDown() override { SoundBankClear(); }
};

TEST_F(SoundBankTest, RunningLoopIsNeitherRestartedNorChangedByAnotherPlay) {
  SoundPlay(kSlot, 50, 1);
  const ChannelHandle loop = SoundBank[kSlot].channel;
  for (int frame = 0; frame < 10; ++frame) {
    Render(441);
    SoundPlay(kSlot, 100, 1);
    SoundPlay(kSlot, 100, 0);
  }
  EXPECT_EQ(SoundBank[kSlot].channel, loop);
  EXPECT_EQ(SoundIsLooping(kSlot), 1);
  EXPECT_EQ(MixerSoundingVoices(), 1);
  // Past the one-second sample: still the loop, at its first volume.
  Render(44100);
  std::vector<int16_t> out = Render(4410);
  EXPECT_NEAR(Rms(out, 0), kFullRms * 0.5, kFullRms * 0.02);
  EXPECT_TRUE(MixerIsActive(loop));
}

TEST_F(SoundBankTest, StopEndsOnlyLoops) {
  SoundPlay(kSlot, 100, 0);
  const ChannelHandle shot = SoundBank[kSlot].channel;
  SoundStop(kSlot);
  EXPECT_TRUE(MixerIsActive(shot));

  // The loop gets a channel of its own while the one-shot still sounds, and the slot now remembers
  // the loop. The stop below therefore ends the loop and leaves the earlier one-shot playing.
  SoundPlay(kSlot, 100, 1);
  const ChannelHandle loop = SoundBank[kSlot].channel;
  SoundStop(kSlot);
  EXPECT_FALSE(MixerIsActive(loop));
  EXPECT_EQ(SoundIsLooping(kSlot), 0);
  EXPECT_TRUE(MixerIsActive(shot));

  // Stopped, the slot takes a one-shot again.
  SoundPlay(kSlot, 100, 0);
  EXPECT_NE(SoundBank[kSlot].channel, loop);
  EXPECT_TRUE(MixerIsActive(SoundBank[kSlot].channel));
  EXPECT_EQ(SoundIsLooping(kSlot), 0);
}

TEST_F(SoundBankTest, FourthOneShotTakesOverTheOldest) {
  ChannelHandle channels[4];
  for (ChannelHandle& channel : channels) {
    SoundPlay(kSlot, 100, 0);
    channel = SoundBank[kSlot].channel;
    Render(100);
  }
  EXPECT_EQ(MixerSoundingVoices(), 3);
  EXPECT_FALSE(MixerIsActive(channels[0]));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(MixerIsActive(channels[i])) << i;
  // A one-shot plays to its end: one second of sample.
  Render(44100);
  EXPECT_EQ(MixerSoundingVoices(), 0);
}

TEST_F(SoundBankTest, AttributesChangeTheLatestChannel) {
  SoundPlay(kSlot, 100, 1);
  // Half of the sample's 44100 Hz turns its 440 Hz tone into 220, volume 50 halves the level, and
  // pan -100 silences the right side completely, hence the exact 0.0 below.
  SoundSetAttributes(kSlot, 22050, 50, -100);
  Render(kRampFrames);
  std::vector<int16_t> out = Render(44100);
  EXPECT_NEAR(Rms(out, 0), kFullRms * 0.5, kFullRms * 0.02);
  EXPECT_EQ(Rms(out, 1), 0.0);
  EXPECT_NEAR(Frequency(out, 0), 220.0, 2.0);

  // Master and channel volume multiply: 0.5 * 0.5 gives the 0.25 expected below.
  SoundSetMasterVolume(50);
  Render(kRampFrames);
  EXPECT_NEAR(Rms(Render(4410), 0), kFullRms * 0.25, kFullRms * 0.02);
}

TEST_F(SoundBankTest, UnplayedOrStoppedSlotsIgnoreAttributes) {
  SoundSetAttributes(kSlot, 30000, 100, 0);
  EXPECT_EQ(SoundBank[kSlot].channel, 0u);
  EXPECT_EQ(MixerSoundingVoices(), 0);

  SoundPlay(kSlot, 100, 1);
  SoundStop(kSlot);
  Render(kRampFrames);
  // These attributes ask for full volume, so silence afterwards shows that they neither revive the
  // stopped channel nor start a new one.
  SoundSetAttributes(kSlot, 30000, 100, 0);
  EXPECT_TRUE(Silent(Render(1000)));
}

TEST_F(SoundBankTest, LoopWhoseChannelEndedIsStartedAfresh) {
  SoundPlay(kSlot, 50, 1);
  const ChannelHandle lost = SoundBank[kSlot].channel;
  MixerStop(lost);  // as when the output went away underneath
  Render(kRampFrames);
  // The slot still holds the ended channel, so whether a loop is running can't be judged from the
  // slot alone. This play takes effect with its own volume, 80, whereas a play during a live loop
  // is ignored.
  SoundPlay(kSlot, 80, 1);
  EXPECT_NE(SoundBank[kSlot].channel, lost);
  EXPECT_TRUE(MixerIsActive(SoundBank[kSlot].channel));
  EXPECT_NEAR(Rms(Render(4410), 0), kFullRms * 0.8, kFullRms * 0.02);
}

TEST_F(SoundBankTest, UnusableFilesLeaveTheSlotEmptyAndTheGameRunsOn) {
  const std::string foreign = std::string(MEZRIN_FIXTURES) + "/audio/not_mp3.mp3";
  for (const std::string& path : {std::string("dat\\sfx\\l2\\no-such-sound.mp3"), foreign}) {
    SCOPED_TRACE(path);
    TraceCapture trace;
    WarningCapture warnings;
    SoundLoad(6, path.c_str());
    EXPECT_TRUE(trace.Contains("error load sample " + path));
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_EQ(warnings.Lines()[0],
              (path == foreign ? "data file unreadable: " : "data file missing: ") + MapDataPath(path));
    EXPECT_EQ(SoundBank[6].sample, 0u);
    // With no sample in the slot, a play leaves a trace line and starts no voice, and the calls
    // after it pass without effect.
    SoundPlay(6, 100, 1);
    EXPECT_TRUE(trace.Contains("cant play sample"));
    SoundSetAttributes(6, 1000, 100, 0);
    SoundStop(6);
    EXPECT_EQ(SoundIsLooping(6), 0);
    EXPECT_EQ(MixerSoundingVoices(), 0);
  }
}

// A cut sound still plays what it has; a damaged one stays silent. Either is
// told once, by the file's path, however often it is loaded.
TEST_F(SoundBankTest, CutOrDamagedFilesAreToldOnceByName) {
  const std::string tone = ReadFileBytes(kTone);
  struct Case {
    const char* name;
    std::string bytes;
    bool plays;
    const char* warning;
  };
  const Case cases[] = {
      {"cut", tone.substr(0, tone.size() / 2), true, "cut short: it decodes to 471 of 1000 ms"},
      {"damaged", tone.substr(0, 8000) + std::string(4096, '\0') + tone.substr(8000), false,
       "damaged: decoding fails after 471 ms of 1000; the sound stays silent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testing::TempDir() + "/mezrin-bank-" + c.name + ".mp3";
    std::ofstream(path, std::ios::binary) << c.bytes;
    WarningCapture warnings;
    SoundLoad(6, path.c_str());
    SoundLoad(6, path.c_str());
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_EQ(warnings.Lines()[0], "data file " + path + ": " + c.warning);
    EXPECT_EQ(SoundBank[6].sample != 0, c.plays);
  }
}

TEST_F(SoundBankTest, IdsOutsideTheBankAreIgnored) {
  // One id below the range, the first one past its end and one far beyond: each call has to check
  // the id before it indexes the bank.
  for (SoundId id : {-1, kSoundSlots, 1000000}) {
    SoundLoad(id, kTone.c_str());
    SoundPlay(id, 100, 1);
    SoundSetAttributes(id, 1000, 100, 0);
    SoundStop(id);
    EXPECT_EQ(SoundIsLooping(id), 0);
  }
  EXPECT_EQ(MixerSoundingVoices(), 0);
}

TEST(SoundInit, LoadsTheTableFromTheDataDirectory) {
  SoundBankClear();
  namespace fs = std::filesystem;
  const fs::path data = fs::path(testing::TempDir()) / "mezrin-sound-init";
  // Removes what an interrupted earlier run may have left, since extra files would change the
  // number of failures counted below.
  fs::remove_all(data);
  // Names that differ from the game's only in case.
  fs::create_directories(data / "Sfx" / "intro");
  fs::create_directories(data / "Sfx" / "L1");
  fs::copy_file(kTone, data / "Sfx" / "intro" / "loop.mp3");
  fs::copy_file(kTone, data / "Sfx" / "L1" / "Walk.MP3");
  const std::string previous = DataDirectory();
  SetDataDirectory(data.string());
  TraceCapture trace;
  WarningCapture warnings;
  SoundInit();

  int failures = 0;
  for (const std::string& line : trace.Lines()) failures += line.starts_with("error load sample dat\\sfx\\") ? 1 : 0;
  // Two files were copied in, so the remaining table entries each leave one trace line and one
  // warning.
  EXPECT_EQ(failures, kSoundCount - 2);
  EXPECT_TRUE(trace.Contains("error load sample dat\\sfx\\l1\\jump1.mp3"));
  EXPECT_EQ(warnings.Lines().size(), static_cast<size_t>(kSoundCount - 2));
  EXPECT_TRUE(warnings.Mentions("data file missing: " + (data / "sfx" / "l1" / "jump1.mp3").string()));
  SetDataDirectory(previous);
  EXPECT_FALSE(trace.Contains("**BASS version 2.1 was not loaded\n"));
  // Only ids 34 and 13 have a file, so this also shows that each landed in its own slot and that
  // slots past the table stay empty.
  for (SoundId id = 0; id < kSoundSlots; ++id) EXPECT_EQ(SoundBank[id].sample != 0, id == 34 || id == 13) << id;
  SoundPlay(13, 100, 0);
  EXPECT_TRUE(MixerIsActive(SoundBank[13].channel));
  AudioShutdown();
  SoundBankClear();
  fs::remove_all(data);
}

// The data pack the build generates holds every sound of the table.
TEST(SoundInit, LoadsEverySoundOfTheGeneratedDataPack) {
  const std::string data = std::string(MEZRIN_BINARY_DIR) + "/data";
  if (!std::filesystem::exists(data + "/sfx")) GTEST_SKIP() << "no generated data pack in " << data;
  SoundBankClear();
  const std::string previous = DataDirectory();
  SetDataDirectory(data);
  TraceCapture trace;
  SoundInit();
  SetDataDirectory(previous);
  for (const std::string& line : trace.Lines()) EXPECT_FALSE(line.starts_with("error load sample")) << line;
  // The table fills ids 0 to kSoundCount - 1; slots from kSoundCount upwards have to stay empty.
  for (SoundId id = 0; id < kSoundSlots; ++id) EXPECT_EQ(SoundBank[id].sample != 0, id < kSoundCount) << id;
  AudioShutdown();
  SoundBankClear();
}

}  // namespace
