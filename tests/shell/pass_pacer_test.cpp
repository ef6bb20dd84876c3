#include "shell/pass_pacer.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/control_block.h"

namespace {

// A pass that runs over several periods misses them, and they are counted
// for its scene as well as in the run's total; the wait before the first
// pass (the loading) misses none. A busy machine can only make a pass later,
// so the figures are bounds from below.
TEST(PassPacer, ALatePassCountsItsMissedPassesForItsScene) {
  PassPacer pacer(500);  // 2 ms a pass
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(pacer.WaitForNextPass(kSceneIntro), 0u);
  const uint64_t total = CountedMissedPasses(), level2 = CountedMissedPasses(kSceneLevel2);
  const uint64_t intro = CountedMissedPasses(kSceneIntro);
  std::this_thread::sleep_for(std::chrono::milliseconds(9));
  const uint64_t missed = pacer.WaitForNextPass(kSceneLevel2);
  EXPECT_GE(missed, 3u);
  EXPECT_EQ(CountedMissedPasses(kSceneLevel2), level2 + missed);
  EXPECT_EQ(CountedMissedPasses(), total + missed);
  EXPECT_EQ(CountedMissedPasses(kSceneIntro), intro);
  EXPECT_EQ(CountedMissedPasses(7), 0u);  // no such scene
}

}  // namespace
