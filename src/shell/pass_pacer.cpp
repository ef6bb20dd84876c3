#include "shell/pass_pacer.h"

#include <thread>

namespace {
uint64_t gMissedPasses = 0;
}  // namespace

uint64_t CountedMissedPasses() { return gMissedPasses; }

PassPacer::PassPacer(int32_t passesPerSecond)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
              (passesPerSecond > 0 ? passesPerSecond : 100)),
      due_(std::chrono::steady_clock::now()) {}

void PassPacer::WaitForNextPass() {
  due_ += period_;
  auto now = std::chrono::steady_clock::now();
  if (due_ > now) {
    std::this_thread::sleep_until(due_);
  } else {
    if (!first_) gMissedPasses += static_cast<uint64_t>((now - due_) / period_);
    due_ = now;  // late: start counting again from here
  }
  first_ = false;
}
