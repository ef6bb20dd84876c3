#include "core/render_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every row of the range drawn exactly once, by bands of at least the asked
// size, and no more bands than threads: for each thread count, ranges that
// do and do not split evenly, too short to split, and starting off row 0.
TEST(RenderThreads, BandsCoverEveryRowOnce) {
  struct Case {
    int32_t first, end, minimumRows;
  };
  const Case cases[] = {{0, 600, 1}, {0, 599, 1}, {13, 37, 1}, {0, 600, 200}, {5, 8, 1}, {0, 3, 2}, {10, 10, 1}};
  for (int32_t threads : {1, 2, 3, 4}) {
    ASSERT_EQ(StartRenderThreads(threads), threads);
    for (const Case& c : cases) {
      std::vector<std::atomic<int>> drawn(600);
      std::atomic<int> bands{0}, shortest{1 << 30};
      DrawInBands(c.first, c.end, c.minimumRows, [&](int32_t first, int32_t end) {
        for (int32_t row = first; row < end; ++row) ++drawn[row];
        ++bands;
        int rows = end - first, now = shortest.load();
        while (rows < now && !shortest.compare_exchange_weak(now, rows)) {
        }
      });
      for (int32_t row = 0; row < 600; ++row)
        ASSERT_EQ(drawn[row].load(), row >= c.first && row < c.end ? 1 : 0)
            << "row " << row << " of " << c.first << ".." << c.end << " at " << threads << " threads";
      EXPECT_LE(bands.load(), threads);
      if (c.end > c.first && bands.load() > 1) {
        EXPECT_GE(shortest.load(), c.minimumRows);
      }
      if ((c.end - c.first) / c.minimumRows >= threads) {
        EXPECT_EQ(bands.load(), threads) << c.first << ".." << c.end;
      }
    }
  }
  StopRenderThreads();
  EXPECT_EQ(RenderThreadCount(), 1);
}

// The bands of one call run on different threads at once (the calling thread
// draws one of them), and the call returns only after all of them.
TEST(RenderThreads, BandsRunAtOnceAndAreDoneOnReturn) {
  ASSERT_EQ(StartRenderThreads(4), 4);
  for (int round = 0; round < 200; ++round) {
    std::atomic<int> arrived{0}, finished{0};
    std::atomic<bool> callerDrew{false};
    const std::thread::id caller = std::this_thread::get_id();
    DrawInBands(0, 600, 1, [&](int32_t, int32_t) {
      if (std::this_thread::get_id() == caller) callerDrew = true;
      ++arrived;
      // Each band waits for the others to have started: bands drawn one after
      // the other would never get past this.
      while (arrived.load() < 4) std::this_thread::yield();
      ++finished;
    });
    ASSERT_EQ(finished.load(), 4);
    ASSERT_TRUE(callerDrew.load());
  }
  StopRenderThreads();
}

// A drawer that asks for bands again gets its rows drawn whole on its own
// thread rather than waiting on workers that are busy with its own job.
TEST(RenderThreads, BandsInsideABandAreDrawnWhole) {
  ASSERT_EQ(StartRenderThreads(3), 3);
  std::atomic<int> inner{0}, rows{0};
  DrawInBands(0, 300, 1, [&](int32_t first, int32_t end) {
    DrawInBands(first, end, 1, [&](int32_t a, int32_t b) {
      ++inner;
      rows += b - a;
    });
  });
  EXPECT_EQ(inner.load(), 3);
  EXPECT_EQ(rows.load(), 300);
  StopRenderThreads();
}

// More than the most, or 0 for the machine's cores, stays within 1..4; a
// restart replaces the threads, and a stop leaves the calling thread alone.
TEST(RenderThreads, CountStaysWithinItsRange) {
  EXPECT_EQ(StartRenderThreads(9), kMostRenderThreads);
  const int32_t automatic = StartRenderThreads(0);
  EXPECT_GE(automatic, 1);
  EXPECT_LE(automatic, kMostRenderThreads);
  EXPECT_EQ(StartRenderThreads(2), 2);
  EXPECT_EQ(RenderThreadCount(), 2);
  StopRenderThreads();
  EXPECT_EQ(RenderThreadCount(), 1);
  int calls = 0;
  DrawInBands(0, 600, 1, [&](int32_t first, int32_t end) {
    ++calls;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 600);
  });
  EXPECT_EQ(calls, 1);
}

}  // namespace
