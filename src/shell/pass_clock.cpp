#include "shell/pass_clock.h"

#include "core/trace.h"

namespace {
ClockHitches gHitches;
}  // namespace

int32_t LongestUpdate(int32_t rate) {
  // Two passes' worth: a late pass catches up in full, a stall does not.
  // Never less than 20 ms, so that a fast rate on a machine that cannot keep
  // up still plays at full speed.
  const int32_t r = rate > 0 ? rate : 100;
  const int32_t pass = (1000 + r - 1) / r;  // the longer of a rate's passes (16 and 17 ms at 60)
  return pass * 2 > 20 ? pass * 2 : 20;
}

int32_t SceneTimeFor(int32_t difference, int32_t rate) {
  if (difference < 0) {
    ++gHitches.stepsBack;
    gHitches.skippedMs -= difference;
    // Widened first: a clock that wraps can step back by the whole 32-bit range.
    TraceLog("clock: went back %lld ms; the scenes see no time pass (%llu steps back so far)",
             -static_cast<long long>(difference), static_cast<unsigned long long>(gHitches.stepsBack));
    return 0;
  }
  const int32_t longest = LongestUpdate(rate);
  if (difference <= longest) return difference;
  ++gHitches.stalls;
  gHitches.skippedMs += difference - longest;
  TraceLog("clock: a stall of %d ms; the scenes see %d ms (%llu stalls so far)", difference, longest,
           static_cast<unsigned long long>(gHitches.stalls));
  return longest;
}

ClockHitches CountedClockHitches() { return gHitches; }
void ForgetClockHitches() { gHitches = ClockHitches{}; }
