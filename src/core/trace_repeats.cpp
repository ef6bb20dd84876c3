/*
 * Remembers for each distinct line when it was last shown, how many repeats were held back since
 * and when it first came. The caller supplies the time, and must call Flush to learn of counts
 * still waiting.
 */
#include "core/trace_repeats.h"

#include <algorithm>

namespace {
constexpr int64_t kRepeatMs = 1000;
// Lines met once and never again are forgotten once this many are kept.
constexpr size_t kKeptLines = 256;

std::string WithCount(const std::string& line, int32_t held) {
  std::string text = line;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text + " (" + std::to_string(held) + " more since last shown)";
}
}  // namespace

std::string RepeatLimiter::Pass(const std::string& line, int64_t nowMs) {
  auto found = seen_.find(line);
  if (found == seen_.end()) {
    // A soft limit: lines shown within the last second or with a count waiting stay, so the map
    // can grow past it.
    if (seen_.size() >= kKeptLines) ForgetQuietLines(nowMs);
    seen_.emplace(line, Seen{nowMs, 0, next_++});
    return line;
  }
  Seen& seen = found->second;
  // Shown at 0, a line is held at 300 and 900 and shown at 1000 with "(2 more since last shown)".
  if (nowMs - seen.shownAt < kRepeatMs) {
    ++seen.held;
    return {};
  }
  std::string text = seen.held == 0 ? line : WithCount(line, seen.held);
  seen.shownAt = nowMs;
  seen.held = 0;
  return text;
}

std::vector<std::string> RepeatLimiter::Flush() {
  std::vector<std::pair<uint64_t, std::string>> held;
  for (const auto& [line, seen] : seen_)
    if (seen.held > 0) held.emplace_back(seen.order, WithCount(line, seen.held));
  // The map has no order of its own; the unique order numbers restore it.
  std::sort(held.begin(), held.end());
  seen_.clear();
  std::vector<std::string> texts;
  for (auto& [order, text] : held) texts.push_back(std::move(text));
  return texts;
}

void RepeatLimiter::ForgetQuietLines(int64_t nowMs) {
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (it->second.held == 0 && nowMs - it->second.shownAt >= kRepeatMs)
      it = seen_.erase(it);
    else
      ++it;
  }
}
