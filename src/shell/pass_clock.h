// The time one pass hands the scenes. The frame clock is the machine's (or a
// recording's): it can stall, when the process was stopped or the machine
// was busy, and it can step back, when someone set it or edited a demo. The
// scenes move everything by the time they are given, so a stall would carry
// the man or a lift through a floor in one update, and a step back would run
// them backwards.
#pragma once

#include <cstdint>

// The longest time one update gives the scenes at this pass rate.
int32_t LongestUpdate(int32_t rate);

// The time the scenes see for a pass whose frame clock moved by `difference`
// ms since the previous frame: never below 0, never above LongestUpdate(rate).
// Anything else is counted (and said under --trace) as a stall or a step back.
int32_t SceneTimeFor(int32_t difference, int32_t rate);

struct ClockHitches {
  uint64_t stalls = 0;     // passes whose clock ran ahead further than an update may go
  uint64_t stepsBack = 0;  // passes whose clock ran backwards
  int64_t skippedMs = 0;   // time the scenes never saw, both kinds together
};
ClockHitches CountedClockHitches();
void ForgetClockHitches();
