/*
 * Collects pass times per scene and sums them up as text, optionally as multiples of a measured
 * frame copy. The times build up in gTimes until ClearFrameTimes empties it, so a new run has to
 * clear first.
 */
#include "shell/frame_times.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "shell/scene_table.h"

namespace {

std::vector<double> gTimes[kSceneCount];

}  // namespace

void ClearFrameTimes() {
  for (std::vector<double>& times : gTimes) times.clear();
}

void NoteFrameTime(int32_t sceneId, double milliseconds) {
  // Times for a scene id outside the table are dropped.
  if (sceneId >= 0 && sceneId < kSceneCount) gTimes[sceneId].push_back(milliseconds);
}

std::string FrameTimeReport(double unitMs) {
  std::string report;
  for (int32_t scene = 0; scene < kSceneCount; ++scene) {
    // Sorts a copy, so the collected times stay in pass order and a report can be repeated.
    std::vector<double> times = gTimes[scene];
    if (times.empty()) continue;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    // Nearest rank, counted from 1: 200 times give rank 198, index 197; 50 give 49.5, rounded up
    // to 50, which is the worst time.
    size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
    double p99 = times[std::max<size_t>(rank, 1) - 1];
    const double mean = sum / static_cast<double>(times.size()), worst = times.back();
    char line[256];
    int n = std::snprintf(line, sizeof line,
                          "timedemo: %-7s %8zu passes, mean %.3f ms, 99th percentile %.3f ms, worst %.3f ms",
                          SceneFor(scene)->name, times.size(), mean, p99, worst);
    // The multiples are appended at n, over the terminating null, and only when the first part
    // fitted whole.
    if (unitMs > 0 && n > 0 && static_cast<size_t>(n) < sizeof line)
      std::snprintf(line + n, sizeof line - n, "; %.1f x / %.1f x / %.1f x the frame copy", mean / unitMs, p99 / unitMs,
                    worst / unitMs);
    report += line;
    report += "\n";
  }
  return report;
}

double MeasureFrameCopy() {
  std::vector<uint32_t> from(kScreenPixels), to(kScreenPixels, 1u);
  for (int i = 0; i < kScreenPixels; ++i) from[i] = static_cast<uint32_t>(i) * 2654435761u;
  constexpr int kCopies = 101;
  std::vector<double> times;
  for (int i = 0; i < kCopies; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(uint32_t));
    // Keeps the copy: the compiler may not drop a copy whose result is read.
    from[i % kScreenPixels] ^= to[(i * 7919) % kScreenPixels] & 1u;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // The middle one of 101 sorted copies, index 50; a few copies slowed by other work do not shift
  // it as they would a mean.
  std::nth_element(times.begin(), times.begin() + kCopies / 2, times.end());
  return times[kCopies / 2];
}
