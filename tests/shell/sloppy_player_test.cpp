#include "shell/sloppy_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/random.h"

namespace {

constexpr uint32_t kStart = 1000;  // the frame clock of the first pass
constexpr float kRight = 228.0f, kLeft = 28.0f;

struct Sample {
  int32_t t;  // ms since the first pass
  PlayerPoint wanted, out;
};

using Wish = std::function<PlayerPoint(int32_t t)>;

// One player for `ms` of passes `step` ms apart, wishing what `wish` says.
std::vector<Sample> Play(uint32_t seed, const SloppyHabits& habits, int32_t ms, const Wish& wish, int32_t step = 10) {
  StartSloppyPlayer(seed, habits);
  std::vector<Sample> samples;
  for (int32_t t = 0; t <= ms; t += step) {
    const PlayerPoint w = wish(t);
    samples.push_back({t, w, SloppyPlayerPass(kStart + static_cast<uint32_t>(t), w, CentrePoint{})});
  }
  return samples;
}

// Only the reaction delay: every other habit off.
SloppyHabits ReactionOnly() {
  SloppyHabits h;
  h.earlyChance = h.lateChance = h.liftChance = 0;
  h.pauseGapMax = h.slipGapMax = 0;
  return h;
}

bool Pressed(float v) { return std::fabs(v - 128.0f) > 8.0f; }

// The first time from `from` on at which the hands' x is (or is not) pressed; -1 if never.
int32_t FirstX(const std::vector<Sample>& s, int32_t from, bool pressed) {
  for (const Sample& x : s)
    if (x.t >= from && Pressed(x.out.x) == pressed) return x.t;
  return -1;
}

// A press from `on` until `off`, on x.
Wish HoldRight(int32_t on, int32_t off) {
  return [=](int32_t t) { return PlayerPoint{t >= on && t < off ? kRight : 128.0f, 128.0f}; };
}

// Stretches of passes for which `in` holds: their start and length.
struct Stretch {
  int32_t start, length;
};
std::vector<Stretch> Stretches(const std::vector<Sample>& s, const std::function<bool(const Sample&)>& in) {
  std::vector<Stretch> found;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!in(s[i]) || (i > 0 && in(s[i - 1]))) continue;
    size_t j = i;
    while (j < s.size() && in(s[j])) ++j;
    if (j < s.size()) found.push_back({s[i].t, s[j].t - s[i].t});
  }
  return found;
}

// A press and a let-go reach the game 100..300 ms after the autopilot made
// them, the delay differs from player to player, and nothing shows before it.
TEST(SloppyPlayer, WhatTheAutopilotWantsReachesTheGameAReactionLate) {
  int32_t shortest = 1000, longest = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const auto s = Play(seed, ReactionOnly(), 5000, HoldRight(1000, 3000));
    const int32_t press = FirstX(s, 0, true), release = FirstX(s, press, false);
    ASSERT_GE(press, 1000 + 100);
    ASSERT_LE(press, 1000 + 300 + 10);  // a pass's step on top
    EXPECT_GE(release, 3000 + 100);
    EXPECT_LE(release, 3000 + 300 + 10);
    EXPECT_EQ(s[static_cast<size_t>(press / 10)].out.x, kRight) << "he pushes as far as the autopilot asked";
    shortest = std::min(shortest, press - 1000);
    longest = std::max(longest, press - 1000);
  }
  EXPECT_LT(shortest, 150);
  EXPECT_GT(longest, 250);
}

// Letting go: as late as the press (the usual), soon after the autopilot did
// (early: the man stops short of the late press) or up to 250 ms later still
// (late: he walks past the mark). Each kind turns up among sixty players.
TEST(SloppyPlayer, HeLetsGoEarlyOrLate) {
  SloppyHabits h = ReactionOnly();
  h.reactionMin = h.reactionMax = 200;
  h.earlyChance = 30;
  h.lateChance = 45;
  int early = 0, usual = 0, late = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const auto s = Play(seed, h, 4000, HoldRight(1000, 2000));
    ASSERT_EQ(FirstX(s, 0, true), 1200);
    const int32_t release = FirstX(s, 1200, false);
    if (release >= 2000 && release <= 2090)
      ++early;
    else if (release == 2200)
      ++usual;
    else if (release >= 2250 && release <= 2460)
      ++late;
    else
      ADD_FAILURE() << "let go at " << release;
    EXPECT_EQ(FirstX(s, release, true), -1) << "one press, one let-go";
  }
  EXPECT_GT(early, 5);
  EXPECT_GT(usual, 5);
  EXPECT_GT(late, 10);
}

// In a long hold his hand may come off for 100..300 ms, 300..1500 ms into
// it, and go on again.
TEST(SloppyPlayer, HeLiftsHisHandInALongHold) {
  SloppyHabits h = ReactionOnly();
  h.reactionMin = h.reactionMax = 200;
  h.liftChance = 100;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    const auto s = Play(seed, h, 6000, HoldRight(1000, 4000));
    const auto gaps = Stretches(s, [](const Sample& x) { return x.t > 1200 && x.t < 4200 && !Pressed(x.out.x); });
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_GE(gaps[0].start - 1200, 300);
    EXPECT_LE(gaps[0].start - 1200, 1510);
    EXPECT_GE(gaps[0].length, 100);
    EXPECT_LE(gaps[0].length, 310);
  }
}

// Over five minutes of one long walk: now and then he stands still for
// 0.5..2 s, and now and then steps the wrong way for 100..250 ms (back
// against the walk, or up or down); with those habits off, neither.
TEST(SloppyPlayer, HePausesAndStepsTheWrongWayNowAndThen) {
  SloppyHabits h = ReactionOnly();
  h.pauseGapMin = 10000, h.pauseGapMax = 30000;
  h.slipGapMin = 8000, h.slipGapMax = 25000;
  const Wish walk = [](int32_t) { return PlayerPoint{kRight, 128.0f}; };
  auto still = [](const Sample& x) { return x.t > 400 && !Pressed(x.out.x) && !Pressed(x.out.y); };
  auto wrong = [](const Sample& x) { return x.out.x < 128.0f || Pressed(x.out.y); };
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const auto s = Play(seed, h, 300000, walk);
    const auto pauses = Stretches(s, still);
    const auto slips = Stretches(s, wrong);
    EXPECT_GE(pauses.size(), 8u);
    EXPECT_LE(pauses.size(), 30u);
    for (const Stretch& p : pauses) {
      EXPECT_GE(p.length, 500) << "at " << p.start;
      EXPECT_LE(p.length, 2010) << "at " << p.start;
    }
    EXPECT_GE(slips.size(), 10u);
    for (const Stretch& w : slips) EXPECT_LE(w.length, 260) << "at " << w.start;
    const auto none = Play(seed, ReactionOnly(), 300000, walk);
    EXPECT_TRUE(Stretches(none, still).empty());
    EXPECT_TRUE(Stretches(none, wrong).empty());
  }
}

// The same seed plays the same, pass for pass; another plays otherwise; and
// the game's own random stream never moves for him.
TEST(SloppyPlayer, OneSeedOnePlayAndTheGamesDrawsStayPut) {
  const Wish wander = [](int32_t t) {
    const float x = std::sin(static_cast<float>(t) / 700.0f) > 0 ? kRight : kLeft;
    const float y = (t / 1300) % 3 == 0 ? 28.0f : 128.0f;
    return PlayerPoint{x, y};
  };
  SeedRandom(4242);
  const auto a = Play(7, SloppyHabits{}, 120000, wander);
  EXPECT_EQ(RandomState(), 4242u);
  const auto b = Play(7, SloppyHabits{}, 120000, wander);
  const auto c = Play(8, SloppyHabits{}, 120000, wander);
  ASSERT_EQ(a.size(), b.size());
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].out.x, b[i].out.x) << "at " << a[i].t;
    ASSERT_EQ(a[i].out.y, b[i].out.y) << "at " << a[i].t;
    if (a[i].out.x != c[i].out.x || a[i].out.y != c[i].out.y) ++differ;
  }
  EXPECT_GT(differ, a.size() / 20);
  EXPECT_EQ(RandomState(), 4242u);
}

// A new scene: what the autopilot wanted in the last one never reaches the
// new one; his hands rest until he has seen the new wish for a reaction time.
TEST(SloppyPlayer, ANewSceneStartsWithHandsAtRest) {
  StartSloppyPlayer(5, ReactionOnly());
  uint32_t now = kStart;
  for (; now < kStart + 2000; now += 10) SloppyPlayerPass(now, {kRight, 128.0f}, CentrePoint{});
  ForgetSloppyWishes();
  const uint32_t changed = now;
  uint32_t firstLeft = 0;
  for (; now < changed + 1000; now += 10) {
    const PlayerPoint out = SloppyPlayerPass(now, {kLeft, 128.0f}, CentrePoint{});
    ASSERT_LE(out.x, 128.0f) << "the last scene's walk right leaked in at " << now - changed;
    if (out.x < 120.0f && firstLeft == 0) firstLeft = now;
  }
  EXPECT_GE(firstLeft - changed, 100u);
  EXPECT_LE(firstLeft - changed, 310u);
}

}  // namespace
