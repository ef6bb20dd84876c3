#include "shell/pass_clock.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/trace.h"

namespace {

// A normal pass at any allowed rate passes whole; a late one catches up to
// two passes (20 ms at least); anything longer is a stall and a clock that ran
// back gives no time at all.
TEST(PassClock, ScenesSeeNoStallAndNoTimeRunningBack) {
  struct Case {
    int32_t difference, rate, seen;
    uint64_t stalls, stepsBack;
  };
  const Case cases[] = {
      {10, 100, 10, 0, 0},   {0, 100, 0, 0, 0},          {20, 100, 20, 0, 0},  {21, 100, 20, 1, 0},
      {2017, 100, 20, 1, 0}, {INT32_MAX, 100, 20, 1, 0}, {100, 10, 100, 0, 0}, {200, 10, 200, 0, 0},
      {267, 10, 200, 1, 0},  {17, 60, 17, 0, 0},         {34, 60, 34, 0, 0},   {35, 60, 34, 1, 0},
      {1, 1000, 1, 0, 0},    {20, 1000, 20, 0, 0},       {21, 1000, 20, 1, 0}, {-1, 100, 0, 0, 1},
      {-4000, 100, 0, 0, 1}, {INT32_MIN, 100, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difference << " ms at rate " << c.rate);
    ForgetClockHitches();
    EXPECT_EQ(SceneTimeFor(c.difference, c.rate), c.seen);
    EXPECT_EQ(CountedClockHitches().stalls, c.stalls);
    EXPECT_EQ(CountedClockHitches().stepsBack, c.stepsBack);
  }
}

TEST(PassClock, StallsAreCountedAndTraced) {
  ForgetClockHitches();
  TraceCapture trace;
  SceneTimeFor(2017, 100);
  SceneTimeFor(10, 100);
  SceneTimeFor(-4000, 100);
  SceneTimeFor(520, 100);
  EXPECT_TRUE(trace.Contains("clock: a stall of 2017 ms; the scenes see 20 ms (1 stalls so far)"));
  EXPECT_TRUE(trace.Contains("clock: went back 4000 ms; the scenes see no time pass (1 steps back so far)"));
  EXPECT_TRUE(trace.Contains("clock: a stall of 520 ms; the scenes see 20 ms (2 stalls so far)"));
  EXPECT_EQ(trace.Lines().size(), 3u);
  const ClockHitches hitches = CountedClockHitches();
  EXPECT_EQ(hitches.stalls, 2u);
  EXPECT_EQ(hitches.stepsBack, 1u);
  EXPECT_EQ(hitches.skippedMs, 1997 + 4000 + 500);
  ForgetClockHitches();
}

}  // namespace
