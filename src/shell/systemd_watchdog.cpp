#include "shell/systemd_watchdog.h"

#include <systemd/sd-daemon.h>

#include <cstdint>
#include <ctime>

#include "core/trace.h"

namespace {

bool gReadyTold = false;
bool gWatchdogAsked = false;
uint64_t gFeedEvery = 0;  // microseconds; 0 until the first pass has looked
uint64_t gLastFed = 0;

uint64_t NowMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace

void TellSupervisorPassEnded() {
  if (!gReadyTold) {
    gReadyTold = true;
    uint64_t interval = 0;
    gWatchdogAsked = sd_watchdog_enabled(0, &interval) > 0 && interval > 0;
    // Four feeds an interval: a pass that is late by a whole busy moment
    // still finds the dog fed.
    gFeedEvery = interval / 4;
    gLastFed = NowMicroseconds();
    if (sd_notify(0, "READY=1") > 0)
      TraceLog("supervisor: ready told%s", gWatchdogAsked ? ", watchdog fed from the main loop" : "");
    if (gWatchdogAsked) sd_notify(0, "WATCHDOG=1");
    return;
  }
  if (!gWatchdogAsked) return;
  uint64_t now = NowMicroseconds();
  if (now - gLastFed < gFeedEvery) return;
  gLastFed = now;
  sd_notify(0, "WATCHDOG=1");
}

void TellSupervisorStopping() {
  if (gReadyTold) sd_notify(0, "STOPPING=1");
}
