// Runs the main loop's passes at a fixed rate: it sleeps until the next pass
// is due, and a pass that ran late is not made up.
#pragma once

#include <chrono>
#include <cstdint>

class PassPacer {
 public:
  explicit PassPacer(int32_t passesPerSecond);
  void WaitForNextPass();

 private:
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::time_point due_;
};
