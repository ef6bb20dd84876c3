#include "sound/pack_sound_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/mp3_decoder.h"
#include "audio/sound_table.h"
#include "pack_fixture.h"

namespace {

// How far one sample departs from the straight line through the two before
// it. A click (a step in the wave) stands out against a sound's own values.
double Curvature(const std::vector<double>& x, size_t i) {
  const size_t n = x.size();
  return std::fabs(x[i % n] - 2.0 * x[(i + n - 1) % n] + x[(i + n - 2) % n]);
}

// The worst curvature across the join of a loop played end to start, as a
// multiple of the 99.9th percentile of the curvature inside the loop.
double SeamRatio(const std::vector<double>& x) {
  std::vector<double> inside;
  for (size_t i = 2; i < x.size(); ++i) inside.push_back(Curvature(x, i));
  std::sort(inside.begin(), inside.end());
  const double typical = std::max(inside[inside.size() * 999 / 1000], 1e-4);
  return std::max(Curvature(x, 0), Curvature(x, 1)) / typical;
}

std::vector<double> ToUnit(const DecodedSound& sound) {
  std::vector<double> x(sound.samples.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = sound.samples[i] / 32768.0;
  return x;
}

double Peak(const std::vector<double>& x, size_t from, size_t to) {
  double peak = 0.0;
  for (size_t i = from; i < to && i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

struct Decoded {
  const PackSound* entry;
  DecodedSound sound;
};

const std::vector<Decoded>& DecodedPack() {
  static const std::vector<Decoded> decoded = [] {
    std::vector<Decoded> all;
    for (int id = 0; id < kPackSoundCount; ++id) {
      Decoded d{&PackSoundTable()[id], {}};
      EXPECT_TRUE(DecodeMp3File(BuiltPack() + "/" + PackSoundFile(*d.entry), &d.sound)) << d.entry->name;
      all.push_back(std::move(d));
    }
    return all;
  }();
  return decoded;
}

TEST(PackSounds, TableIsTheGamesSoundTableInIdOrder) {
  for (int id = 0; id < kPackSoundCount; ++id) {
    SCOPED_TRACE(id);
    const PackSound& entry = PackSoundTable()[id];
    EXPECT_EQ(entry.id, id);
    EXPECT_STREQ(entry.name, kSoundTable[id].name);
    // The game's "dat\sfx\l1\walk.mp3" is the pack's "sfx/l1/walk.mp3".
    std::string gamePath = std::string(kSoundTable[id].path).substr(4);
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    EXPECT_EQ(PackSoundFile(entry), gamePath);
  }
}

TEST(PackSounds, EveryMp3DecodesToItsExactLengthAtASensibleLevel) {
  ASSERT_EQ(DecodedPack().size(), static_cast<size_t>(kPackSoundCount));
  for (const Decoded& d : DecodedPack()) {
    SCOPED_TRACE(d.entry->name);
    ASSERT_EQ(d.sound.channels, 1);
    // The game re-tunes sounds by absolute rates around 44.1 kHz.
    EXPECT_EQ(d.sound.rate, 44100);
    // Gapless: exactly the frames that were painted, so loops keep their period.
    EXPECT_EQ(d.sound.Frames(), static_cast<size_t>(std::lround(d.entry->seconds * 44100)));
    const std::vector<double> x = ToUnit(d.sound);
    const double peak = Peak(x, 0, x.size());
    // All at one level, well clear of full scale even after the encoder.
    EXPECT_GT(peak, kPackSoundPeak * 0.75);
    EXPECT_LT(peak, 0.9);
  }
}

TEST(PackSounds, LoopsJoinTheirStartWithoutAClick) {
  int loops = 0;
  for (const Decoded& d : DecodedPack()) {
    if (!d.entry->looping) continue;
    SCOPED_TRACE(d.entry->name);
    ++loops;
    EXPECT_LT(SeamRatio(ToUnit(d.sound)), 1.5);
  }
  EXPECT_EQ(loops, 15);
}

TEST(PackSounds, SeamMeasureCatchesALoopCutMidCycle) {
  // 2.5 cycles of a tone: the join drops from the top of the wave to zero.
  std::vector<double> cut(1000);
  for (size_t i = 0; i < cut.size(); ++i) cut[i] = 0.5 * std::sin(2.0 * M_PI * 2.5 * i / cut.size());
  EXPECT_GT(SeamRatio(cut), 10.0);
  std::vector<double> whole(1000);
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = 0.5 * std::sin(2.0 * M_PI * 3.0 * i / whole.size());
  EXPECT_LT(SeamRatio(whole), 1.5);
}

TEST(PackSounds, OneShotsHaveDiedAwayBeforeTheirEnd) {
  // A sound cut off while still loud ends in an audible chop; bang is also
  // held for 400 ms by the game and stopped, so it must be quiet by then.
  for (const Decoded& d : DecodedPack()) {
    if (d.entry->looping) continue;
    SCOPED_TRACE(d.entry->name);
    const std::vector<double> x = ToUnit(d.sound);
    const size_t tail = std::min<size_t>(x.size() / 8, 44100 / 20);
    EXPECT_LT(Peak(x, x.size() - tail, x.size()), 0.3 * Peak(x, 0, x.size()));
    // Starts from silence, give or take the encoder's noise.
    EXPECT_LT(std::fabs(x.front()), 0.05);
  }
  const Decoded& bang = DecodedPack()[1];
  ASSERT_STREQ(bang.entry->name, "bang");
  const std::vector<double> x = ToUnit(bang.sound);
  EXPECT_LT(Peak(x, 44100 * 4 / 10 - 882, x.size()), 0.05);
}

}  // namespace
