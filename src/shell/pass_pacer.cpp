/*
 * Sleeps to a moving deadline, so that the time a pass takes comes out of its period, and keeps
 * program-wide totals of paced and missed passes that outlive a single pacer.
 */
#include "shell/pass_pacer.h"

#include <thread>

#include "core/control_block.h"

namespace {
uint64_t gMissedPasses = 0;
uint64_t gMissedBy[kSceneCount] = {};
uint64_t gPacedPasses = 0;
}  // namespace

uint64_t CountedPacedPasses() { return gPacedPasses; }

uint64_t CountedMissedPasses() { return gMissedPasses; }

uint64_t CountedMissedPasses(int32_t sceneId) { return sceneId >= 0 && sceneId < kSceneCount ? gMissedBy[sceneId] : 0; }

PassPacer::PassPacer(int32_t passesPerSecond)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
              (passesPerSecond > 0 ? passesPerSecond : 100)),
      due_(std::chrono::steady_clock::now()) {}

uint64_t PassPacer::WaitForNextPass(int32_t sceneId) {
  due_ += period_;
  auto now = std::chrono::steady_clock::now();
  uint64_t missed = 0;
  if (due_ > now) {
    std::this_thread::sleep_until(due_);
  } else {
    // Whole periods only: at 100 passes a second, 25 ms past the deadline gives 25 / 10 = 2
    // missed, and 9 ms gives none.
    if (!first_) missed = static_cast<uint64_t>((now - due_) / period_);
    due_ = now;  // late: start counting again from here
  }
  first_ = false;
  ++gPacedPasses;
  gMissedPasses += missed;
  if (sceneId >= 0 && sceneId < kSceneCount) gMissedBy[sceneId] += missed;
  return missed;
}
