// The intro's timing: phases, drone, shots, chimes, sequence, fade-in, pulse,
// scroll, and the key that leaves it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "audio/sound_list.h"
#include "audio/sound_table.h"
#include "intro_fixture.h"
#include "scenes/intro/intro.h"

namespace {

constexpr int32_t kBandDivisors[8] = {2, 5, 10, 8, 6, 2, 11, 9};

class IntroUpdateTest : public IntroTest {
 protected:
  void SetUp() override {
    IntroTest::SetUp();
    SoundBankClear();
    IntroStart();
  }
  void TearDown() override {
    SoundBankClear();
    IntroTest::TearDown();
  }
  // Runs one update and answers how many random values it drew.
  int UpdateCountingDraws(int32_t elapsed) {
    uint32_t before = RandomState();
    IntroUpdate(elapsed);
    return DrawsBetween(before, RandomState());
  }
  // Gives the slot a short silent sample so that a play of it leaves a channel behind.
  void LoadSilentSample(SoundId id) {
    DecodedSound sound;
    sound.channels = 1;
    sound.rate = 44100;
    sound.samples.assign(441, 0);
    SoundBank[id].sample = MixerLoadSample(std::move(sound));
    ASSERT_NE(SoundBank[id].sample, 0u);
  }
};

TEST_F(IntroUpdateTest, SlowEffectsMoveAtTheirOwnSpeedHoweverTheTimeIsCutUp) {
  // 12,345 ms in updates of these sizes; the fade-in ends on the way.
  const int32_t sizes[] = {1, 3, 7, 10, 20, 33, 12345};
  const int32_t total = 12345;
  for (int32_t size : sizes) {
    SetUp();
    int32_t done = 0, scrolled = 0;
    while (done < total) {
      int32_t a = std::min(size, total - done);
      IntroUpdate(a);
      done += a;
      // The update that ends the fade-in counts whole for the strip, as later ones do.
      if (Intro.fadeLeft == 0) scrolled += a;
    }
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(Intro.bandPhase[k], (total / kBandDivisors[k]) % 384) << "band " << k << ", updates of " << size;
    EXPECT_EQ(Intro.fadeLeft, 0);
    EXPECT_EQ(Intro.scrollPos, (scrolled / 20) % 1802) << "updates of " << size;
  }
}

TEST_F(IntroUpdateTest, AtTwentyMillisecondsTheStripMovesOnePixelPerUpdateAndWraps) {
  IntroUpdate(4000);
  EXPECT_EQ(Intro.scrollPos, 200);  // the update that ends the fade-in moves it too
  Intro.scrollPos = 1800;
  IntroUpdate(20);
  EXPECT_EQ(Intro.scrollPos, 1801);
  IntroUpdate(20);
  EXPECT_EQ(Intro.scrollPos, 0);
  // At the shell's 10 ms the strip no longer stands still.
  for (int i = 0; i < 10; ++i) IntroUpdate(10);
  EXPECT_EQ(Intro.scrollPos, 5);
}

TEST_F(IntroUpdateTest, TheStripStandsStillDuringTheFadeIn) {
  for (int i = 0; i < 399; ++i) IntroUpdate(10);
  EXPECT_EQ(Intro.fadeLeft, 10);
  EXPECT_EQ(Intro.scrollPos, 0);
  EXPECT_EQ(Intro.scrollCarry, 0);
}

TEST_F(IntroUpdateTest, ChimePhaseCasesAreTriedInOrderEachWithItsOwnDraws) {
  // No drone step and no shot: an update of 0 ms draws once for the shot, the
  // chime case's values, then once for the sequence.
  struct Case {
    const char* name;
    int32_t timer, gap;
    int chimeDraws;
  };
  const Case cases[] = {
      {"quiet phase", 20000, 0, 2},     // first comparison holds whatever r is
      {"too early", 0, 0, 3},           // first and second fail, then the gap draw
      {"gap too short", 8000, 100, 4},  // the gap condition is drawn only now
      {"chime", 8000, 500, 5},          // which chime, then its volume
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SetUp();
      SeedRandom(seed);
      Intro.chimeTimer = c.timer;
      Intro.chimeGap = c.gap;
      Intro.warpBand = 8;
      uint32_t state = RandomState();
      ASSERT_EQ(UpdateCountingDraws(0), 1 + c.chimeDraws + 1) << c.name << " seed " << seed;
      if (c.chimeDraws == 2) {
        EXPECT_EQ(Intro.chimeTimer, c.timer + DrawAhead(state, 3) % 1000 - 12000) << c.name;
        EXPECT_EQ(Intro.chimeGap, c.gap);
      } else if (c.chimeDraws == 5) {
        EXPECT_EQ(Intro.chimeTimer, c.timer);
        EXPECT_EQ(Intro.chimeGap, c.gap - 200);
      } else {
        EXPECT_EQ(Intro.chimeGap, c.gap - DrawAhead(state, 1 + c.chimeDraws) % 30) << c.name;
      }
      // Only a chime moves the pinch on, round from the last band to the first.
      EXPECT_EQ(Intro.warpBand, c.chimeDraws == 5 ? 0 : 8) << c.name;
    }
  }
}

TEST_F(IntroUpdateTest, TwoOfThreeChimesAreTheFirstSound) {
  int first = 0, second = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SetUp();
    LoadSilentSample(kSoundCynel);
    LoadSilentSample(kSoundCynel2);
    SeedRandom(seed);
    Intro.chimeTimer = 8000;
    Intro.chimeGap = 500;
    uint32_t state = RandomState();
    IntroUpdate(0);
    // Draws: shot, quiet, early, gap, which chime, volume.
    bool expectFirst = DrawAhead(state, 5) % 3 < 2;
    EXPECT_EQ(SoundBank[kSoundCynel].channel != 0, expectFirst) << "seed " << seed;
    EXPECT_EQ(SoundBank[kSoundCynel2].channel != 0, !expectFirst) << "seed " << seed;
    (expectFirst ? first : second)++;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

TEST_F(IntroUpdateTest, AfterALongUpdateTheDroneStepsOncePerUpdateUntilBelowHalfASecond) {
  // Each update below draws once for the shot, three times for an early chime
  // phase and once for the sequence; a drone step adds its two draws first.
  uint32_t state = RandomState();
  EXPECT_EQ(UpdateCountingDraws(1700), 7);
  EXPECT_EQ(Intro.droneTimer, 1200);
  EXPECT_EQ(Intro.droneFreq, 44100 - DrawAhead(state, 1) % 2000 - 500);
  struct Expect {
    int32_t timer;
    int draws;
  };
  const Expect steps[] = {{700, 7}, {200, 7}, {200, 5}};
  for (const Expect& e : steps) {
    int32_t before = Intro.droneFreq;
    EXPECT_EQ(UpdateCountingDraws(0), e.draws);
    EXPECT_EQ(Intro.droneTimer, e.timer);
    if (e.draws == 7) {
      EXPECT_LT(Intro.droneFreq, before);
    }
  }
  // The pitch only falls, and never below 32,000 Hz.
  for (int i = 0; i < 40; ++i) IntroUpdate(501);
  EXPECT_EQ(Intro.droneFreq, 32000);
}

TEST_F(IntroUpdateTest, SpaceShotAndSequenceTakeTheirPeriodOffWhenTheyFire) {
  Intro.spaceTimer = 11000;  // above any threshold of 10,000..10,999
  Intro.seqTimer = 49990;    // plus 20 and r mod 20 is over 50,000
  uint32_t state = RandomState();
  int draws = UpdateCountingDraws(20);
  EXPECT_EQ(Intro.spaceTimer, 1020);
  // Shot: comparison, frequency, pan; chimes: 3 (too early); sequence: 1.
  EXPECT_EQ(draws, 3 + 3 + 1);
  EXPECT_EQ(Intro.seqTimer, 49990 + 20 + DrawAhead(state, 7) % 20 - 50000);
}

TEST_F(IntroUpdateTest, FadeInRaisesTheMasterVolumeAndEndsAtExactlyZero) {
  EXPECT_EQ(Intro.masterVolume, 0);
  EXPECT_EQ(Intro.fadeLeft, 4000);
  IntroUpdate(1000);
  IntroRender();
  EXPECT_EQ(Intro.masterVolume, (1000 * 255 / 4000) * 100 / 255);  // level 63 of 255
  IntroUpdate(2000);
  IntroRender();
  EXPECT_EQ(Intro.masterVolume, (3000 * 255 / 4000) * 100 / 255);
  IntroUpdate(1500);  // overshoots the end
  EXPECT_EQ(Intro.fadeLeft, 0);
  EXPECT_EQ(Intro.masterVolume, 100);
  IntroRender();
  EXPECT_EQ(Intro.masterVolume, 100);
}

TEST_F(IntroUpdateTest, PulseTakesASecondOffOncePerUpdate) {
  IntroUpdate(2600);
  EXPECT_EQ(Intro.pulseTime, 1600);
  IntroUpdate(0);
  EXPECT_EQ(Intro.pulseTime, 600);
  IntroUpdate(400);
  EXPECT_EQ(Intro.pulseTime, 1000);
  IntroUpdate(1);
  EXPECT_EQ(Intro.pulseTime, 1);
}

TEST_F(IntroUpdateTest, StartSetsEveryFieldBackAndStopEndsTheLoops) {
  IntroUpdate(7777);
  Intro.warpBand = 5;
  EXPECT_EQ(SoundIsLooping(kSoundLoop), 1);
  EXPECT_EQ(SoundIsLooping(kSoundLoop2), 1);
  IntroStop();
  EXPECT_EQ(SoundIsLooping(kSoundLoop), 0);
  EXPECT_EQ(SoundIsLooping(kSoundLoop2), 0);
  IntroStart();
  const IntroState fresh{};
  EXPECT_EQ(std::memcmp(&Intro, &fresh, offsetof(IntroState, starField)), 0);
}

// One pass's step as the shell makes it: the event is forgotten after the scene has seen it.
void StepPass() {
  IntroStep();
  Control.inputEvent = kInputNone;
}

TEST_F(IntroUpdateTest, OnlyAKeyPressAfterTheFadeInStartsLevelOne) {
  Control.sceneId = kSceneIntro;
  Control.restartRequested = 0;
  Control.inputEvent = kInputKeyDown;
  StepPass();  // during the fade-in: ignored
  EXPECT_EQ(Control.sceneId, kSceneIntro);
  EXPECT_EQ(Control.restartRequested, 0);

  IntroUpdate(4000);
  StepPass();
  EXPECT_EQ(Control.restartRequested, 0);  // the early key was not kept

  for (int32_t event : {kInputKeyUp, kInputJoystick, kInputNone}) {
    Control.inputEvent = event;
    StepPass();
    EXPECT_EQ(Control.restartRequested, 0) << "event " << event;
  }
  Control.inputEvent = kInputKeyDown;
  StepPass();
  EXPECT_EQ(Control.sceneId, kSceneLevel1);
  EXPECT_EQ(Control.restartRequested, 1);
}

TEST_F(IntroUpdateTest, HugeUpdatesNeitherWrapTheTimersNorLeaveThePhaseRange) {
  IntroUpdate(2147483647);
  IntroUpdate(2147483647);
  EXPECT_EQ(Intro.fadeLeft, 0);
  EXPECT_GT(Intro.droneTimer, 0);
  EXPECT_GT(Intro.spaceTimer, 0);
  EXPECT_GT(Intro.seqTimer, 0);
  for (int32_t phase : Intro.bandPhase) {
    EXPECT_GE(phase, 0);
    EXPECT_LT(phase, 384);
  }
  EXPECT_GE(Intro.scrollPos, 0);
  EXPECT_LT(Intro.scrollPos, 1802);
}

}  // namespace
