#include "shell/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
  if (sceneId >= 0 && sceneId < kSceneCount) gTimes[sceneId].push_back(milliseconds);
}

std::string FrameTimeReport() {
  std::string report;
  for (int32_t scene = 0; scene < kSceneCount; ++scene) {
    std::vector<double> times = gTimes[scene];
    if (times.empty()) continue;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
    double p99 = times[std::max<size_t>(rank, 1) - 1];
    char line[160];
    std::snprintf(line, sizeof line, "timedemo: %-7s %8zu passes, mean %.3f ms, 99th percentile %.3f ms\n",
                  SceneFor(scene)->name, times.size(), sum / static_cast<double>(times.size()), p99);
    report += line;
  }
  return report;
}
