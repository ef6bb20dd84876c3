/*
 * Drives the mixer through its public calls and measures the interleaved 16-bit stereo frames that
 * Render returns: level, pitch, step between frames and number of sounding voices. The usual path
 * is to load a sample, obtain a channel, set looping and attributes, play it, then render by hand,
 * so time passes only as frames are pulled. Mixer state is global, so the fixture resets it around
 * each test and tables of cases reset it between rows. The last test renders one scene with both
 * sets of loops and compares the results.
 */
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/mix_kernels.h"
#include "audio_test_support.h"

namespace {

using namespace audio_test;

// Every case runs with the vectorised loops and with the portable ones.
class Mixer : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    UseVectorKernels(GetParam());
    MixerReset();
  }
  void TearDown() override {
    MixerReset();
    UseVectorKernels(true);
  }

  // Attributes go in before MixerPlay, so the voice starts at its level instead of gliding to it;
  // tests that compare the very first rendered frame depend on that order. A failed expectation
  // here doesn't stop the caller, which still gets the handle.
  static ChannelHandle Start(SampleHandle sample, bool loop, int32_t frequency = -1, int32_t volume = 100,
                             int32_t pan = 0) {
    ChannelHandle channel = MixerGetChannel(sample);
    EXPECT_NE(channel, 0u);
    EXPECT_TRUE(MixerSetLooping(channel, loop));
    EXPECT_TRUE(MixerSetAttributes(channel, frequency, volume, pan));
    EXPECT_TRUE(MixerPlay(channel));
    return channel;
  }
};

// Pan lowers only the side it moves away from, in proportion: volume 80 with pan -25 leaves the
// left at 0.8 and the right at 0.8 * 0.75 = 0.6. The last row shows out-of-range input held to the
// limits, 150 to 100 and -300 to -100.
TEST_P(Mixer, VolumeAndPanSetTheLevelOfEachSide) {
  struct Case {
    int32_t volume, pan;
    double left, right;  // shares of the full level
  };
  const Case cases[] = {
      {100, 0, 1.0, 1.0},   {50, 0, 0.5, 0.5},   {0, 0, 0.0, 0.0},    {100, -100, 1.0, 0.0},
      {100, 100, 0.0, 1.0}, {100, 50, 0.5, 1.0}, {80, -25, 0.8, 0.6}, {150, -300, 1.0, 0.0},
  };
  // A sine's RMS is its peak over the square root of two, here about 11314. The tolerance is one
  // percent of that on each row, so a side expected silent may still read up to about 114.
  const double full = 16000.0 / std::sqrt(2.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pan " << c.pan);
    MixerReset();
    Start(MixerLoadSample(Sine(441.0, kMixRate, 44100, 16000.0)), true, -1, c.volume, c.pan);
    std::vector<int16_t> out = Render(4410);
    EXPECT_NEAR(Rms(out, 0), full * c.left, full * 0.01 + 1.0);
    EXPECT_NEAR(Rms(out, 1), full * c.right, full * 0.01 + 1.0);
  }
}

TEST_P(Mixer, FrequencySetsThePitchWithSmoothResampling) {
  struct Case {
    int32_t sampleRate, frequency;
    double hz;
  };
  const Case cases[] = {
      {44100, -1, 441.0},  // the sample's own rate
      {44100, 22050, 220.5},  {44100, 88200, 882.0},
      {44100, 33075, 330.75}, {22050, -1, 441.0},  // a sample at half the output rate is stretched
      {22050, 0, 441.0},                           // 0 goes back to the sample's own rate
      {22050, 44100, 882.0},  {22050, 66150, 1323.0},
      {44100, 99225, 992.25},  // more than two source frames per output frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sample " << c.sampleRate << " Hz played at " << c.frequency);
    MixerReset();
    const double amplitude = 12000.0;
    // Two seconds hold 882 whole periods, so the loop seam doesn't disturb the fit below. The seam
    // is reached: at 66150 Hz the measured second uses 66150 source frames, and that sample has
    // 44100.
    SampleHandle sample = MixerLoadSample(Sine(441.0, c.sampleRate, c.sampleRate * 2, amplitude));
    ChannelHandle channel = Start(sample, true);
    ASSERT_TRUE(MixerSetAttributes(channel, c.frequency, -1, -101));
    Render(kRampFrames);  // past the glide
    std::vector<int16_t> out = Render(44100);
    EXPECT_NEAR(Frequency(out, 0), c.hz, 1.5);
    // Between the sample's own points the output follows the tone itself:
    // fit the ideal sine to it and measure what is left.
    const double w = 2.0 * M_PI * c.hz / kMixRate;
    // Correlating with both sine and cosine finds the tone at any phase, so it doesn't matter
    // where in the period the glide ended. Over N frames each squared wave sums to about N / 2,
    // hence the factor 2 / N.
    double sinSum = 0, cosSum = 0;
    for (size_t i = 0; i < 44100; ++i) {
      sinSum += out[2 * i] * std::sin(w * i);
      cosSum += out[2 * i] * std::cos(w * i);
    }
    const double a = 2 * sinSum / 44100, b = 2 * cosSum / 44100;
    double error = 0;
    for (size_t i = 0; i < 44100; ++i) {
      const double ideal = a * std::sin(w * i) + b * std::cos(w * i);
      error += (out[2 * i] - ideal) * (out[2 * i] - ideal);
    }
    EXPECT_NEAR(std::hypot(a, b), amplitude, amplitude * 0.01);
    // The residual may be 36 units at most. Repeating each frame of a half-rate sample instead of
    // interpolating would leave about two percent of the amplitude, well above this 0.3.
    EXPECT_LT(std::sqrt(error / 44100), amplitude * 0.003);
  }
}

TEST_P(Mixer, MasterVolumeScalesTheWholeMixAndTheSumSaturates) {
  struct Case {
    int32_t master;
    int voices;
    int16_t expected;
  };
  // Two voices at 75 percent tell the order of scaling and clamping: 40000 * 0.75 = 30000 fits,
  // whereas clamping the sum to 32767 first would give about 24575.
  const Case cases[] = {{100, 1, 20000}, {50, 1, 10000}, {0, 1, 0}, {100, 2, 32767}, {75, 2, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "master " << c.master << ", " << c.voices << " voices");
    MixerReset();
    SampleHandle sample = MixerLoadSample(Level(20000, 1000));
    for (int i = 0; i < c.voices; ++i) Start(sample, true);
    MixerSetMasterVolume(c.master);
    Render(kRampFrames);
    std::vector<int16_t> out = Render(100);
    EXPECT_NEAR(out[0], c.expected, 2);
    EXPECT_NEAR(out[199], c.expected, 2);
  }
}

TEST_P(Mixer, LevelChangesGlideInsteadOfJumping) {
  struct Case {
    const char* what;
    void (*change)(ChannelHandle);
    int16_t left, right;  // where the output settles
  };
  const Case cases[] = {
      {"volume", [](ChannelHandle c) { MixerSetAttributes(c, -1, 0, -101); }, 0, 0},
      {"pan", [](ChannelHandle c) { MixerSetAttributes(c, -1, -1, 100); }, 0, 20000},
      {"master", [](ChannelHandle) { MixerSetMasterVolume(25); }, 5000, 5000},
      {"stop", [](ChannelHandle c) { MixerStop(c); }, 0, 0},
  };
  // A constant level makes every step of the mix visible.
  const int allowedStep = 20000 / kRampFrames + 2;
  // The allowed step is a fall from 20000 to 0 spread over kRampFrames, plus 2 for rounding. The
  // frames before and after the change are joined so that the step at the boundary is measured
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixerReset();
    ChannelHandle channel = Start(MixerLoadSample(Level(20000, 5000)), true);
    std::vector<int16_t> out = Render(500);
    c.change(channel);
    std::vector<int16_t> after = Render(1000);
    out.insert(out.end(), after.begin(), after.end());
    EXPECT_LE(LargestJump(out), allowedStep);
    EXPECT_EQ(after[2 * 999], c.left);
    EXPECT_EQ(after[2 * 999 + 1], c.right);
  }
  // A stopped voice stops sounding once it has faded.
  EXPECT_EQ(MixerSoundingVoices(), 0);

  // Over silence the master level jumps: what starts next starts at it.
  MixerReset();
  MixerSetMasterVolume(0);
  Start(MixerLoadSample(Level(20000, 5000)), true);
  EXPECT_TRUE(Silent(Render(100)));
}

TEST_P(Mixer, FrequencyChangesGlide) {
  // On a rising ramp the output's slope is the playback speed.
  DecodedSound ramp;
  ramp.channels = 1;
  ramp.rate = kMixRate;
  // Each frame rises by 2 and the last is 31998, still inside 16 bits. The sound isn't looped, so
  // the frames used below, 1000 plus at most twice kRampFrames + 100, have to fit in its 16000.
  for (int i = 0; i < 16000; ++i) ramp.samples.push_back(static_cast<int16_t>(2 * i));
  ChannelHandle channel = Start(MixerLoadSample(ramp), false);
  Render(1000);
  MixerSetAttributes(channel, 2 * kMixRate, -1, -101);
  std::vector<int16_t> out = Render(kRampFrames + 100);
  std::vector<int> slopes;
  // The slope is 2 at normal speed and 4 at double, so a speed that jumped would break the bound
  // of 3 on the first slope. Rounding to whole numbers lets neighbours dip by 1 while the speed
  // rises.
  for (size_t i = 1; i < out.size() / 2; ++i) slopes.push_back(out[2 * i] - out[2 * (i - 1)]);
  EXPECT_LE(slopes.front(), 3);
  EXPECT_GE(slopes[kRampFrames / 2], 3);
  EXPECT_LE(slopes[kRampFrames / 2], 5);
  EXPECT_EQ(slopes.back(), 4);
  for (size_t i = 1; i < slopes.size(); ++i) EXPECT_GE(slopes[i], slopes[i - 1] - 1) << i;
}

TEST_P(Mixer, LoopsJoinAtTheSeamAndOneShotsEnd) {
  // 1,000 frames: exactly ten periods, so a seamless loop is one unbroken tone.
  const double amplitude = 16000.0;
  const int toneStep = static_cast<int>(amplitude * 2.0 * M_PI * 441.0 / kMixRate) + 2;
  for (int32_t frequency : {-1, 30000, 70000}) {
    SCOPED_TRACE(frequency);
    MixerReset();
    ChannelHandle channel = Start(MixerLoadSample(Sine(441.0, kMixRate, 1000, amplitude)), true, frequency);
    std::vector<int16_t> out = Render(5000);
    // Faster playback steepens the tone in proportion, by 70000 / 44100 = 1.59 at most; the
    // maximum with 1.0 covers -1 and rates below the output's.
    EXPECT_LE(LargestJump(out), toneStep * std::max(1.0, frequency / double(kMixRate)));
    EXPECT_TRUE(MixerIsActive(channel));
  }

  MixerReset();
  ChannelHandle once = Start(MixerLoadSample(Sine(441.0, kMixRate, 1000, amplitude)), false);
  // 999 of 1000 frames leave the voice active and two more carry it past the end, so the check
  // doesn't depend on whether it is dropped at its last frame or the one after.
  Render(999);
  EXPECT_TRUE(MixerIsActive(once));
  Render(2);
  EXPECT_FALSE(MixerIsActive(once));
  EXPECT_EQ(MixerSoundingVoices(), 0);
  EXPECT_TRUE(Silent(Render(100)));
  // Its channel still exists: it can be played again.
  EXPECT_TRUE(MixerPlay(once));
  EXPECT_TRUE(MixerIsActive(once));
}

TEST_P(Mixer, FourthPlaybackTakesOverTheOneThatHasPlayedLongest) {
  SampleHandle sample = MixerLoadSample(Level(1000, 44100));
  ChannelHandle first = Start(sample, false);
  Render(10);
  ChannelHandle second = Start(sample, false);
  Render(10);
  ChannelHandle third = Start(sample, false);
  Render(10);
  ChannelHandle fourth = Start(sample, false);
  EXPECT_FALSE(MixerIsActive(first));
  EXPECT_FALSE(MixerSetAttributes(first, -1, 0, 0));
  EXPECT_TRUE(MixerIsActive(second));
  EXPECT_TRUE(MixerIsActive(third));
  EXPECT_TRUE(MixerIsActive(fourth));
  EXPECT_EQ(MixerSoundingVoices(), 3);
  // Three voices at 1000 give 3000 from the first frame: the one taken over adds no fading tail,
  // and the new one starts at full level.
  EXPECT_EQ(Render(1)[0], 3000);

  // A voice that was stopped goes before any that still plays.
  MixerStop(third);
  // Nothing was rendered since the stop, so the third voice hasn't faded yet; it is still chosen
  // over the second, which started earlier.
  ChannelHandle fifth = Start(sample, false);
  EXPECT_TRUE(MixerIsActive(second));
  EXPECT_TRUE(MixerIsActive(fourth));
  EXPECT_FALSE(MixerSetLooping(third, true));
  EXPECT_TRUE(MixerIsActive(fifth));

  // A voice whose playback has ended goes first of all, even when it started
  // after one that still plays.
  MixerReset();
  SampleHandle shortSample = MixerLoadSample(Level(1000, 100));
  ChannelHandle loop = Start(shortSample, true);
  ChannelHandle shot = Start(shortSample, false);
  Start(shortSample, true);
  Render(200);
  EXPECT_FALSE(MixerIsActive(shot));
  Start(shortSample, false);
  EXPECT_TRUE(MixerIsActive(loop));

  // Each sample has voices of its own.
  SampleHandle other = MixerLoadSample(Level(1000, 44100), 1);
  ChannelHandle solo = Start(other, false);
  EXPECT_TRUE(MixerIsActive(loop));
  // The second load argument, 1, allows this sample a single voice, so the start takes over solo
  // and leaves the other sample's voices alone.
  ChannelHandle soloAgain = Start(other, false);
  EXPECT_FALSE(MixerIsActive(solo));
  EXPECT_TRUE(MixerIsActive(soloAgain));
  EXPECT_EQ(MixerSoundingVoices(), 4);
}

TEST_P(Mixer, StaleAndMadeUpHandlesAddressNothing) {
  SampleHandle oldSample = MixerLoadSample(Level(1000, 4410));
  ChannelHandle beforeReset = Start(oldSample, true);
  MixerReset();
  SampleHandle sample = MixerLoadSample(Level(1000, 4410), 1);
  ChannelHandle live = Start(sample, true, -1, 50);
  ChannelHandle taken = live;
  live = Start(sample, true, -1, 50);
  const ChannelHandle nothing[] = {0, beforeReset, taken, sample, oldSample, live ^ 0x1000u, 0xFFFu, 0xFFFFFFFFu};
  for (ChannelHandle h : nothing) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(MixerSetLooping(h, false));
    EXPECT_FALSE(MixerSetAttributes(h, 1000, 0, 100));
    EXPECT_FALSE(MixerStop(h));
    EXPECT_FALSE(MixerIsActive(h));
    EXPECT_FALSE(MixerPlay(h));
    // The live sample's own handle is left out because MixerGetChannel accepts it and would hand
    // out a channel.
    if (h != sample) {
      EXPECT_EQ(MixerGetChannel(h), 0u);
    }
  }
  EXPECT_EQ(MixerGetChannel(oldSample), 0u);
  // None of that reached the live channel.
  EXPECT_TRUE(MixerIsActive(live));
  // 10000 frames run past the 4410-frame sample twice, so a loop switched off by a stray call
  // would have ended. Volume 0 or pan 100 from the calls above would have pulled the left side
  // from 1000 * 0.5 = 500 to 0.
  Render(10000);
  std::vector<int16_t> out = Render(10);
  EXPECT_EQ(out[0], 500);
  EXPECT_EQ(out[1], 500);
}

TEST_P(Mixer, RefusesSoundsItCannotPlay) {
  // Each sound breaks one condition: no frames, more than two channels, a rate of 0. The 300
  // values divide evenly by three channels, so the count alone is what gets refused.
  DecodedSound empty = Level(1000, 0);
  DecodedSound tooManyChannels = Level(1000, 300);
  tooManyChannels.channels = 3;
  DecodedSound noRate = Level(1000, 300, 0);
  for (DecodedSound* sound : {&empty, &tooManyChannels, &noRate}) EXPECT_EQ(MixerLoadSample(*sound), 0u);
  EXPECT_EQ(MixerLoadSample(Level(1000, 300), 0), 0u);
  EXPECT_EQ(MixerGetChannel(0), 0u);
}

TEST_P(Mixer, StereoSamplesKeepTheirSides) {
  DecodedSound stereo;
  stereo.channels = 2;
  stereo.rate = kMixRate;
  for (int i = 0; i < 1000; ++i) {
    stereo.samples.push_back(8000);
    stereo.samples.push_back(-4000);
  }
  Start(MixerLoadSample(stereo), true, -1, 100, 50);
  std::vector<int16_t> out = Render(10);
  EXPECT_EQ(out[0], 4000);
  EXPECT_EQ(out[1], -4000);
}

// A busy scene: mono and stereo voices at two rates, pitches from a third to
// three times, glides, loop seams and a one-shot ending. Both ways of mixing
// must agree to within the last bit or two of the interpolation.
std::vector<int16_t> BusyScene(bool vector) {
  UseVectorKernels(vector);
  MixerReset();
  DecodedSound stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  const DecodedSound left = Sine(330.0, 22050, 3000, 9000.0), right = Sine(175.0, 22050, 3000, 7000.0);
  for (int i = 0; i < 3000; ++i) stereo.samples.insert(stereo.samples.end(), {left.samples[i], right.samples[i]});
  // Nine channels over three samples come to three each, the number a sample gets by default, so
  // none takes over another.
  const SampleHandle samples[] = {MixerLoadSample(Sine(441.0, kMixRate, 5000, 12000.0)),
                                  MixerLoadSample(Sine(300.0, 22050, 2205, 8000.0)), MixerLoadSample(stereo)};
  std::vector<ChannelHandle> channels;
  for (int i = 0; i < 9; ++i) {
    ChannelHandle c = MixerGetChannel(samples[i % 3]);
    MixerSetLooping(c, i != 4);
    MixerSetAttributes(c, 15000 + 9000 * i, 40 + 5 * i, -80 + 20 * i);
    MixerPlay(c);
    channels.push_back(c);
  }
  std::vector<int16_t> out;
  for (int block = 0; block < 60; ++block) {
    // The remainders spread the values out yet repeat exactly, so both runs receive the same
    // calls. The pan's remainder is unsigned and is cast before 100 is taken off, as the result
    // goes down to -100.
    for (size_t i = 0; i < channels.size(); ++i)
      if ((block + i) % 4 == 0)
        MixerSetAttributes(channels[i], 12000 + ((block * 7919 + i * 104729) % 90000), (block * 13 + i) % 101,
                           static_cast<int32_t>((block * 37 + i * 11) % 201) - 100);
    if (block == 30) MixerSetMasterVolume(60);
    std::vector<int16_t> part = Render(441 + block % 7);
    out.insert(out.end(), part.begin(), part.end());
  }
  UseVectorKernels(true);
  MixerReset();
  return out;
}

TEST(MixerLoops, VectorisedAndPortableMixesAgree) {
  if (!VectorKernelsAvailable()) GTEST_SKIP() << "no vectorised loops on this processor";
  const std::vector<int16_t> vector = BusyScene(true);
  const std::vector<int16_t> portable = BusyScene(false);
  ASSERT_EQ(vector.size(), portable.size());
  int largest = 0;
  for (size_t i = 0; i < vector.size(); ++i) largest = std::max(largest, std::abs(vector[i] - portable[i]));
  EXPECT_LE(largest, 2);
  // Guards against an empty success: two silent mixes would agree as well.
  EXPECT_GT(Rms(portable, 0), 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Loops, Mixer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Vector" : "Portable"; });

}  // namespace
