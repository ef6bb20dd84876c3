// Keeps a trace on standard error readable: an identical line is shown at
// most once a second; when it is shown again it says how often it was held
// back, and what was held back at the end is said once with its count.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class RepeatLimiter {
 public:
  // The text to show for the line now, or empty when it is held back.
  std::string Pass(const std::string& line, int64_t nowMs);
  // One text for each line held back since it was last shown, in the order
  // they were first seen; forgets them.
  std::vector<std::string> Flush();

 private:
  struct Seen {
    int64_t shownAt = 0;
    int32_t held = 0;
    uint64_t order = 0;
  };
  void ForgetQuietLines(int64_t nowMs);

  std::unordered_map<std::string, Seen> seen_;
  uint64_t next_ = 0;
};
