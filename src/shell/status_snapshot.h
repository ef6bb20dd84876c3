// What the status page shows, as the main loop last published it. The loop
// publishes once a pass and never waits for the page: when a page request
// holds the record, that pass's figures are simply not published, and the
// next pass's are.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/status_report.h"

// The tracker's last seconds: one point each 100 ms of frame clock.
constexpr int32_t kStatusTrailPoints = 50;
constexpr uint32_t kStatusTrailStepMs = 100;
// The pass rate, one entry per second of frame clock, for ten minutes.
constexpr int32_t kStatusRateSeconds = 600;
// The screenshot: the frame halved each way, taken once a second.
constexpr int32_t kStatusFrameWidth = 400;
constexpr int32_t kStatusFrameHeight = 300;
constexpr uint32_t kStatusFrameStepMs = 1000;

struct StatusPoint {
  float x = 128.0f;
  float y = 128.0f;
};

struct StatusSecond {
  uint32_t passes = 0;
  uint32_t missed = 0;  // passes the pacer could not run in time
};

// Oldest first: `next` is where the next entry goes once `count` is full.
template <typename T, int32_t N>
struct StatusRing {
  T entries[N] = {};
  int32_t count = 0;
  int32_t next = 0;
  void Add(const T& entry) {
    entries[next] = entry;
    next = (next + 1) % N;
    if (count < N) ++count;
  }
  const T& FromOldest(int32_t i) const { return entries[(next - count + i + N) % N]; }
};

struct StatusSnapshot {
  bool published = false;
  uint64_t pass = 0;
  std::chrono::steady_clock::time_point publishedAt;
  uint32_t uptimeMs = 0;  // frame clock since the first pass
  uint32_t sceneMs = 0;   // frame clock since the scene began
  int32_t controlMode = 0;
  StatusFigures figures;
  uint64_t missedPasses = 0;
  // The tracker's reading as it arrived, or in the other control modes the
  // player's position; and the calibration centre.
  bool fromTracker = false;
  uint32_t trackerReadings = 0;
  StatusPoint position;
  StatusPoint centre;
  StatusRing<StatusPoint, kStatusTrailPoints> trail;
  StatusRing<StatusSecond, kStatusRateSeconds> seconds;
};

// Sets the page's publishing going (the version shown with it); until then
// PublishStatusPass does nothing.
void StartStatusPublishing(const char* version);
bool StatusPublishing();
const char* StatusVersion();
// At the end of every pass, after NoteStatusPass, on the main thread.
void PublishStatusPass(uint64_t pass, uint32_t frameClock);

// From the page's threads: a copy of the last record published, and of the
// data files' warnings.
StatusSnapshot TakeStatusSnapshot(std::vector<std::string>* warnings);
// The last frame taken, kStatusFrameWidth x kStatusFrameHeight words
// 0x00RRGGBB, and its number (1 for the first); false before the first.
bool TakeStatusFrame(std::vector<uint32_t>* words, uint64_t* serial);
// The number of the last frame taken, 0 before the first: a page that has
// this one already need not copy it again.
uint64_t StatusFrameSerial();

// The frame buffer halved each way, each pixel the mean of its four.
void HalveFrame(const uint32_t* frame, uint32_t* half);
