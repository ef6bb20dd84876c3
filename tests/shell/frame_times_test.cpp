#include "shell/frame_times.h"

#include <gtest/gtest.h>

namespace {

// Nearest rank: the 99th percentile of 100 passes is the 99th fastest, of 50
// passes the slowest; a scene that did not run has no line.
TEST(FrameTimes, MeanAndNinetyNinthPercentilePerScene) {
  ClearFrameTimes();
  for (int i = 100; i >= 1; --i) NoteFrameTime(0, i);  // in any order
  for (int i = 1; i <= 50; ++i) NoteFrameTime(2, i == 50 ? 40.0 : 0.5);
  NoteFrameTime(7, 1000);  // no such scene: not counted anywhere
  EXPECT_EQ(FrameTimeReport(),
            "timedemo: intro        100 passes, mean 50.500 ms, 99th percentile 99.000 ms, worst 100.000 ms\n"
            "timedemo: level 2       50 passes, mean 1.290 ms, 99th percentile 40.000 ms, worst 40.000 ms\n");
  // Against the frame copy, as the timedemo reports them.
  EXPECT_EQ(FrameTimeReport(0.5),
            "timedemo: intro        100 passes, mean 50.500 ms, 99th percentile 99.000 ms, worst 100.000 ms; "
            "101.0 x / 198.0 x / 200.0 x the frame copy\n"
            "timedemo: level 2       50 passes, mean 1.290 ms, 99th percentile 40.000 ms, worst 40.000 ms; "
            "2.6 x / 80.0 x / 80.0 x the frame copy\n");
  ClearFrameTimes();
  EXPECT_EQ(FrameTimeReport(), "");
}

}  // namespace
