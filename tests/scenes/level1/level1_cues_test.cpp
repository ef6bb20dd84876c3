/*
 * Checks level 1's loudness cues at three depths: the formulas alone, the cues each step sends for
 * a placed man, and what the local sink makes of them. The middle tests read the recorder through
 * TakeCues(), which also empties it between cases. The mixer test sends its cues to both the
 * recorder and the local loops, then compares the rendered mix with volumes worked out from the
 * recorded values. The home tests replace the bank's calls with a list of their own. PlaceMan()
 * stores the man relative to the camera, so the camera must be set first.
 */
#include "scenes/level1/level1_cues.h"

#include <cmath>

#include "audio/audio_test_support.h"
#include "audio/local_cues.h"
#include "audio/sound_list.h"
#include "audio/sound_table.h"
#include "core/numeric.h"
#include "scenes/level1/level1_cue_fixture.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_screens.h"

namespace {

TEST(ProximityLevel, FallsAsTheRootOfTheDistanceLeft) {
  struct Case {
    float d, radius, factor, level;
  };
  // The factor is minus one over the radius, and the level is the root of 1 + d * factor: 150 of
  // 300 leaves 0.5, whose root is 0.7071. Past the rim the value under the root is negative, and a
  // negative or NaN distance must come out as 0 too.
  const Case cases[] = {
      {0, 400, -0.0025f, 1.0f},         {200, 400, -0.0025f, 0.70710678f},
      {400, 400, -0.0025f, 0.0f},  // on the rim: 0, not NaN
      {401, 400, -0.0025f, 0.0f},       {150, 300, -0.0033333334f, 0.70710678f},
      {300, 300, -0.0033333334f, 0.0f},  // 300 * 0.0033333334 is a hair above 1
      {-1, 300, -0.0033333334f, 0.0f},  {NAN, 300, -0.0033333334f, 0.0f},
  };
  for (const Case& c : cases) {
    float level = ProximityLevel(c.d, c.radius, c.factor);
    // Checked apart from the value, so that a root taken of a negative number shows up as what it
    // is.
    EXPECT_FALSE(std::isnan(level)) << c.d;
    EXPECT_NEAR(level, c.level, 1e-6f) << c.d << " of " << c.radius;
  }
}

TEST(EscalatorLevel, IsOneOnlyAtMeanZeroAndZeroFromMean400On) {
  EXPECT_EQ(EscalatorLevel(0.0f), 1.0f);
  // Half of 400 leaves 0.5 under the root. The two ends are compared exactly, because silence must
  // be 0 and not merely something small.
  EXPECT_NEAR(EscalatorLevel(200.0f), 0.70710678f, 1e-6f);
  EXPECT_GT(EscalatorLevel(399.9f), 0.0f);
  EXPECT_EQ(EscalatorLevel(400.0f), 0.0f);
  EXPECT_EQ(EscalatorLevel(1000.0f), 0.0f);
  EXPECT_EQ(EscalatorLevel(NAN), 0.0f);
}

using CuesTest = Level1CueTest;

TEST_F(CuesTest, EscalatorLevelFollowsTheMeanDistanceToItsTwentyPoints) {
  struct Case {
    const char* what;
    float wx, wy;
    float level;
  };
  // The points run x 404..1012 at y 904; from the middle they are 16, 48, ... 304 away.
  double mean = 0;
  // The distances pair up around 708 as 16 to 304, each twice, so the mean is 160 and the expected
  // level is the root of 1 - 160 / 400, about 0.775.
  for (int k = 0; k < 20; ++k) mean += std::fabs(708.0 - (404 + 32 * k)) / 20;
  const Case cases[] = {
      {"in the middle of the band", 708, 904, std::sqrt(1 - 0.0025f * static_cast<float>(mean))},
      {"400 below its first point: far more than 400 on the mean", 404, 1304, 0.0f},
      {"far away", 1800, 200, 0.0f},
  };
  // Averaging is what the second case tests: the nearest point is exactly 400 away and the others
  // are farther, so the mean passes 400 and the level is 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level1.camY = 600;
    PlaceMan(c.wx, c.wy);
    SendEscalatorLevel();
    std::vector<Cue> cues = TakeCues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].name, "escalatorsound");
    EXPECT_NEAR(cues[0].value, c.level, 1e-5f);
  }
}

TEST_F(CuesTest, ElevatorLevelsSoundOnlyWhileTheyRide) {
  Level1.elevator1.x = 600;
  Level1.elevator1.y = 1225;
  Level1.elevator2.x = 275;
  Level1.elevator2.y = 960;
  struct Case {
    const char* what;
    int32_t active1, active2;
    float wx, wy;
    float level1, level2;
  };
  // The first lift is heard within 400 and the second within 300, so 1625 - 1225 and 1260 - 960
  // both land on a rim. A parked lift must give 0 even at distance 0.
  const Case cases[] = {
      {"parked, man on top", 0, 0, 600, 1225, 0, 0},
      {"first riding, half its radius away", 1, 0, 800, 1225, 0.70710678f, 0},
      {"first riding, on its rim", 1, 0, 600, 1625, 0, 0},
      {"second riding, on its rim", 0, 1, 275, 1260, 0, 0},
      {"second riding, at it", 0, 1, 275, 960, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level1.camY = 900;
    Level1.elevator1Active = c.active1;
    Level1.elevator2Active = c.active2;
    PlaceMan(c.wx, c.wy);
    SendElevator1Level();
    SendElevator2Level();
    std::vector<Cue> cues = TakeCues();
    // Both cues are expected in every case: a parked lift sends its 0 instead of keeping quiet,
    // which is what silences a loop left sounding from its last ride.
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].name, "elevatorsound");
    EXPECT_EQ(cues[1].name, "elevator2sound");
    EXPECT_NEAR(cues[0].value, c.level1, 1e-6f);
    EXPECT_NEAR(cues[1].value, c.level2, 1e-6f);
  }
}

TEST_F(CuesTest, ScopeLevelRisesNearTheScope) {
  Level1.camY = 0;
  // The scope is centred on (398, 349) with a radius of 400: the three places are at it, 200 to
  // its right and 400 below it, on the rim.
  PlaceMan(398, 349);
  SendScopeLevel();
  PlaceMan(398 + 200, 349);
  SendScopeLevel();
  PlaceMan(398, 749);
  SendScopeLevel();
  std::vector<Cue> cues = TakeCues();
  ASSERT_EQ(cues.size(), 3u);
  EXPECT_EQ(cues[0], (Cue{"oscisound", 1.0f}));
  EXPECT_NEAR(cues[1].value, 0.70710678f, 1e-6f);
  EXPECT_EQ(cues[2], (Cue{"oscisound", 0.0f}));
}

TEST_F(CuesTest, TheCaveBeginsAtWorldRow968BetweenColumns1697And2048) {
  struct Case {
    float wx, wy;
    int32_t inCave;
  };
  // The edges belong to the cave: 968, 1697 and 2048 count as inside, while a fraction beyond each
  // does not. The last case is deep enough but too far left.
  const Case cases[] = {{1800, 968, 1},  {1800, 967.9f, 0},  {1697, 1200, 1}, {1696.9f, 1200, 0},
                        {2048, 1200, 1}, {2048.5f, 1200, 0}, {600, 1300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy);
    Level1.camX = 1248;
    Level1.camY = 936;
    PlaceMan(c.wx, c.wy);
    // Twice: the cue goes out every update, also when it does not change.
    for (int update = 0; update < 2; ++update) {
      TestCave();
      EXPECT_EQ(TakeCues(), (std::vector<Cue>{{"cave", static_cast<float>(c.inCave)}}));
      EXPECT_EQ(Level1.inCave, c.inCave);
    }
  }
  // The background loops' volumes are checked through the mixer below.
}

}  // namespace

namespace {

// The mean of the left channel over a tenth of a second, once the glides are done.
double MeanLevel() {
  // Two samples per frame, left then right. This first render is thrown away: it lets volume
  // changes finish gliding, which would otherwise pull the mean towards the old level.
  std::vector<int16_t> ramp(2 * kRampFrames * 2);
  MixerRender(ramp.data(), kRampFrames * 2);
  std::vector<int16_t> out(2 * 4410);
  MixerRender(out.data(), 4410);
  double sum = 0;
  for (size_t i = 0; i < out.size(); i += 2) sum += out[i];
  return sum / 4410;
}

// The update's cue steps as the world's update runs them.
void RunCueSteps() {
  // The noise cue comes from this step; the calls after it send the other cues. Each runs once, so
  // the mixer test can expect exactly one cue per loop.
  StepScreens(10);
  SendEscalatorLevel();
  SendElevator1Level();
  SendElevator2Level();
  TestCave();
  SendScopeLevel();
}

TEST_F(CuesTest, InKeyboardModeTheLocalLoopsFollowTheCuesThroughTheMixer) {
  // Each loop a constant level of its own, so that the mix tells what each plays at.
  struct Loop {
    SoundId id;
    const char* cue;
    float factor;
    int16_t level;
  };
  // The factor turns a cue's 0 to 1 into a volume out of 100. The two background loops have no cue
  // of their own: TestCave() sets their volumes, so the cue checks skip them.
  const Loop loops[] = {{kSoundNoise, "noise", 100, 1000},
                        {kSoundOscsound, "oscisound", 20, 3000},
                        {kSoundEscalator, "escalatorsound", 70, 700},
                        {kSoundElevator, "elevatorsound", 50, 1500},
                        {kSoundElevator2, "elevator2sound", 50, 2500},
                        {kSoundBgloop, nullptr, 0, 900},
                        {kSoundBgcaveloop, nullptr, 0, 1100}};
  SoundBankClear();
  for (const Loop& loop : loops) {
    SoundBank[loop.id].sample = MixerLoadSample(audio_test::Level(loop.level, 44100));
    ASSERT_NE(SoundBank[loop.id].sample, 0u);
  }
  // A man between the scope, the riding first elevator and a screen in static.
  Level1.camX = 0;
  Level1.camY = 300;
  Level1.elevator1 = {};
  Level1.elevator1.x = 500;
  Level1.elevator1.y = 600;
  Level1.elevator1Active = 1;
  Level1.elevator2.x = 275;
  Level1.elevator2.y = 960;
  // This lift rides as well, but the man will stand 320 rows above it, beyond its radius of 300,
  // so its loop must stay at 0.
  Level1.elevator2Active = 1;
  // The first screen's 150 puts it in static; 5000 keeps the other two out of it.
  for (int i = 0; i < 3; ++i) Level1.screens[i] = {300, 200, 0, 0, i == 0 ? 150 : 5000, i};
  PlaceMan(420, 640);

  // The cues of this update go to the local loops, as at home, and are kept
  // for the check: each loop plays at trunc(value * factor) of 100.
  CueSink home = LocalCueSink();
  // These lambdas capture nothing, so they convert to the plain function pointers the sink holds.
  // Everything else in the copy stays as the local sink has it.
  home.singleSound = [](const char* name, int32_t value, LocalShot shot) {
    RecordingCueSink().singleSound(name, value, shot);
    LocalCueSink().singleSound(name, value, shot);
  };
  home.soundCue = [](const LevelCue& cue, float value) {
    RecordingCueSink().soundCue(cue, value);
    LocalCueSink().soundCue(cue, value);
  };
  SetCueSink(&home);
  SoundSetMasterVolume(100);
  SoundPlay(kSoundBgloop, 30, 1);
  // Measured while the background loop plays alone at 30: its expected 270 divides the result,
  // leaving the gain that every later measurement is divided by.
  const double oneLoop = MeanLevel() / (900 * 0.30);  // the mixer's gain at the centre
  // Started at volume 0, so a loop can be heard in the mix only if its cue raised it.
  for (const Loop& loop : loops)
    if (loop.cue != nullptr) SoundPlay(loop.id, 0, 1);
  SoundPlay(kSoundBgcaveloop, 0, 1);
  RunCueSteps();
  std::vector<Cue> cues = TakeCues();
  double want = 900 * 0.30;  // outside the cave: the level's loop plays on
  int sounding = 0;
  for (const Loop& loop : loops) {
    if (loop.cue == nullptr) continue;
    std::vector<Cue> sent = Named(cues, loop.cue);
    ASSERT_EQ(sent.size(), 1u) << loop.cue;
    // Truncated before it is summed, as a loop's volume is a whole number: a value of 0.99 with
    // factor 50 counts as 49, not 49.5.
    const int32_t volume = SaturatingTrunc(sent[0].value * loop.factor);
    sounding += volume > 0;
    want += loop.level * volume / 100.0;
  }
  // Guards the sum below: if nearly every loop were silent, the mix could match without testing
  // much.
  EXPECT_GE(sounding, 3) << "the scene should make several loops sound";
  EXPECT_NEAR(MeanLevel() / oneLoop, want, 2.0);

  // In the cave the two background loops trade places.
  PlaceMan(1800, 1200);
  Level1.camY = 936;
  // Needed again after the camera moved: the call above stored y as 1200 - 300 = 900, which with
  // camY 936 would mean world row 1836.
  PlaceMan(1800, 1200);
  for (int i = 0; i < 3; ++i) Level1.screens[i].timer = 5000;
  Level1.elevator1Active = 0;
  Level1.elevator2Active = 0;
  RunCueSteps();
  // Only the cave loop may be left, at 30 of 100: both lifts are parked, no screen is in static,
  // and the nearest escalator point is 788 columns away.
  EXPECT_NEAR(MeanLevel() / oneLoop, 1100 * 0.30, 2.0);
  SetCueSink(&RecordingCueSink());
  SoundBankClear();
}

struct SoundCall {
  bool isPlay;
  SoundId sound;
  int32_t volume;
  int32_t other;  // the loop flag of a play, the pan of an attribute change
  bool operator==(const SoundCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SoundCall& c) {
  return out << (c.isPlay ? "play " : "volume ") << c.sound << " at " << c.volume;
}

std::vector<SoundCall> gSoundCalls;

void RecordPlay(SoundId id, uint8_t volume, int loop) { gSoundCalls.push_back({true, id, volume, loop}); }
void RecordAttributes(SoundId id, int32_t frequency, int32_t volume, int32_t pan) {
  EXPECT_EQ(frequency, -1) << "a cue never re-tunes its sound";
  gSoundCalls.push_back({false, id, volume, pan});
}
// A stop is kept as a volume change to -1. No case expects that value, so a cue that stops a sound
// fails the comparison.
void RecordStop(SoundId id) { gSoundCalls.push_back({false, id, -1, 0}); }
const LocalSoundCalls kBankRecorder = {RecordPlay, RecordAttributes, RecordStop};

// The 0 is part of the comparison: a single sound must be played without looping, and a volume
// change must leave the pan at the centre.
SoundCall Play(SoundId id, int32_t volume) { return {true, id, volume, 0}; }
SoundCall Volume(SoundId id, int32_t volume) { return {false, id, volume, 0}; }

// At home the level's cues play from the game's own bank: the sounds by their
// numbers in the bank, as the sound computer's author listed them.
class HomeSoundsTest : public CuesTest {
 protected:
  void SetUp() override {
    CuesTest::SetUp();
    gSoundCalls.clear();
    SetLocalSoundCalls(&kBankRecorder);
    SetCueSink(&LocalCueSink());
  }
  // The recorder goes back in as the sink, because the other tests look for their cues in
  // SentCues().
  void TearDown() override {
    SetCueSink(&RecordingCueSink());
    SetLocalSoundCalls(nullptr);
    CuesTest::TearDown();
  }
};

TEST_F(HomeSoundsTest, SingleSoundCodesPlayTheirLocalSounds) {
  struct Case {
    int32_t code;
    int32_t inCave;
    int32_t appleEaten;
    std::vector<SoundCall> calls;
  };
  // Codes 64 to 76 have sounds; 63 and 77 lie just outside and must play nothing. The cave changes
  // the sound and volume of code 64, and the eaten apple switches code 67 from sound 16 to 17.
  const Case cases[] = {
      {63, 0, 0, {}},
      {64, 0, 0, {Play(13, 5)}},
      {64, 1, 0, {Play(40, 10)}},
      {65, 1, 1, {Play(14, 10)}},
      {66, 0, 0, {Play(15, 10)}},
      {67, 0, 0, {Play(16, 50)}},
      {67, 0, 1, {Play(17, 50)}},
      {68, 0, 0, {Play(20, 20)}},
      {69, 0, 0, {Play(18, 65)}},
      {70, 0, 0, {Play(19, 50)}},
      {71, 0, 0, {Play(32, 5)}},
      {72, 0, 0, {Play(23, 24)}},
      {73, 0, 0, {Play(21, 30)}},
      {74, 0, 0, {Play(22, 50)}},
      {75, 0, 0, {Play(33, 50)}},
      {76, 0, 0, {Play(24, 50)}},
      {77, 0, 0, {}},
      {INT32_MIN, 0, 0, {}},
  };
  for (const Case& c : cases) {
    gSoundCalls.clear();
    // Both flags are set before the code is sent, since the choice of sound depends on them.
    Level1.inCave = c.inCave;
    Level1.appleEaten = c.appleEaten;
    SendSoundCode(c.code);
    EXPECT_EQ(gSoundCalls, c.calls) << "code " << c.code;
  }
  // Events that are not codes play nothing, whatever their value.
  gSoundCalls.clear();
  for (const char* name : {"cave", "inthebox", "mastervolume"}) SendSingleSound(name, kCueFootstep);
  EXPECT_TRUE(gSoundCalls.empty());
}

TEST_F(HomeSoundsTest, SoundCuesSetTheVolumeOfTheirLoops) {
  struct Case {
    const LevelCue& cue;
    float value;
    std::vector<SoundCall> calls;
  };
  // Values outside 0 to 1 are not clamped on the way to the bank: 2.0 * 50 arrives as 100 and -0.5
  // * 70 as -35. Products too large for an int32_t stop at its limits, and NaN becomes 0. The
  // scope's x and y cues drive no loop, so they must cause no call at all.
  const Case cases[] = {
      {kScopeLevelCue, 1.0f, {Volume(25, 20)}},
      {kNoiseCue, 0.5f, {Volume(28, 50)}},
      {kElevator1Cue, 0.99f, {Volume(29, 49)}},
      {kElevator2Cue, 2.0f, {Volume(30, 100)}},
      {kEscalatorCue, -0.5f, {Volume(31, -35)}},
      // The product is a float: 0.29 x 100 rounds to 29 before it is truncated.
      {kNoiseCue, 0.29f, {Volume(28, 29)}},
      {kNoiseCue, 1e30f, {Volume(28, INT32_MAX)}},
      {kNoiseCue, -INFINITY, {Volume(28, INT32_MIN)}},
      {kNoiseCue, NAN, {Volume(28, 0)}},
      {kScopeXCue, 1.0f, {}},
      {kScopeYCue, 1.0f, {}},
  };
  for (const Case& c : cases) {
    gSoundCalls.clear();
    SendSoundCue(c.cue, c.value);
    EXPECT_EQ(gSoundCalls, c.calls) << c.cue.name << " " << c.value;
  }
}

}  // namespace
