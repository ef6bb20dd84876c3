// Runs the main loop's passes at a fixed rate: it sleeps until the next pass
// is due, and a pass that ran late is not made up: the passes it ran over are
// counted as missed, the figure a technician watches for a machine that
// cannot keep up.
#pragma once

#include <chrono>
#include <cstdint>

class PassPacer {
 public:
  explicit PassPacer(int32_t passesPerSecond);
  // After a pass of the scene: how many passes it missed.
  uint64_t WaitForNextPass(int32_t sceneId);

 private:
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::time_point due_;
  bool first_ = true;  // the wait before the first pass spans the loading, not a pass
};

// Passes missed by every pacer of this run (a late pass that ran over k
// whole periods missed k).
uint64_t CountedMissedPasses();
// Passes that ended in a pacer's wait (none in an unpaced run).
uint64_t CountedPacedPasses();
// Those missed by the passes of one scene.
uint64_t CountedMissedPasses(int32_t sceneId);
