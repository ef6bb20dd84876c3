/*
 * The main loop gathers its figures in a record of its own without locking, then copies them into
 * a shared one that the page's threads copy out again. The loop only tries the locks once it runs,
 * while readers wait for them. The halved frame has its own lock and serial number, so copying a
 * picture does not hold up the figures. StartStatusPublishing comes first: it sizes the frame's
 * storage and sets the version, whose presence switches publishing on.
 */
#include "shell/status_snapshot.h"

#include <mutex>

#include "core/control_block.h"
#include "core/data_path.h"
#include "osc/installation_link.h"
#include "shell/pass_pacer.h"

// HalveFrame reads columns 2x and 2x+1 and rows 2y and 2y+1, so the sizes must match exactly or it
// would miss an edge or read past the buffer.
static_assert(2 * kStatusFrameWidth == kScreenWidth && 2 * kStatusFrameHeight == kScreenHeight);

namespace {

const char* gVersion = nullptr;

// The main thread's own record, kept up whether or not a page looks.
struct Publisher {
  bool started = false;
  uint32_t firstClock = 0;
  // No scene has been seen yet, so the first pass with a scene number starts that scene's clock.
  int32_t scene = -1;
  uint32_t sceneSince = 0;
  uint32_t trailAt = 0;
  uint32_t secondStart = 0;
  uint32_t passesInSecond = 0;
  uint64_t missedAtSecondStart = 0;
  uint32_t frameAt = 0;
  bool frameTaken = false;
  int32_t warningsPublished = 0;
};
Publisher gPublisher;
StatusSnapshot gLive;

std::mutex gSharedMutex;
StatusSnapshot gShared;
std::vector<std::string> gSharedWarnings;

std::mutex gFrameMutex;
std::vector<uint32_t> gFrame;
uint64_t gFrameSerial = 0;

// The clocks start at the first pass's frame clock; left at 0, a large first clock would fill the
// plot with empty seconds.
void StartPublisher(uint32_t frameClock) {
  gPublisher.started = true;
  gPublisher.firstClock = frameClock;
  gPublisher.trailAt = frameClock;
  gPublisher.secondStart = frameClock;
  gPublisher.missedAtSecondStart = CountedMissedPasses();
  gPublisher.frameAt = frameClock;
}

void NoteSeconds(uint32_t frameClock) {
  // A stall of several seconds leaves that many empty seconds on the plot.
  for (int32_t i = 0; i < kStatusRateSeconds && frameClock - gPublisher.secondStart >= 1000; ++i) {
    // The first round takes all the passes and misses counted so far, later rounds get zeros. With
    // secondStart 1000 and a clock of 4200, three entries are added, the last two empty, and this
    // pass counts towards the second from 4000.
    const uint64_t missed = CountedMissedPasses();
    StatusSecond second;
    second.passes = gPublisher.passesInSecond;
    second.missed = static_cast<uint32_t>(missed - gPublisher.missedAtSecondStart);
    gLive.seconds.Add(second);
    gPublisher.passesInSecond = 0;
    gPublisher.missedAtSecondStart = missed;
    gPublisher.secondStart += 1000;
  }
  // After 600 rounds the plot is full, so what remains of a longer gap is dropped. A clock that
  // steps back wraps to a huge difference and ends here too.
  if (frameClock - gPublisher.secondStart >= 1000) gPublisher.secondStart = frameClock;
  ++gPublisher.passesInSecond;
}

void NotePosition(uint32_t frameClock) {
  gLive.fromTracker = Control.controlMode == kControlInstallation;
  if (gLive.fromTracker) {
    const TrackerReading reading = LastTrackerReading();
    gLive.position = StatusPoint{reading.x, reading.y};
    gLive.trackerReadings = reading.count;
  } else {
    gLive.position = StatusPoint{PlayerPosition.x, PlayerPosition.y};
  }
  gLive.centre = StatusPoint{PlayerCentre.cx, PlayerCentre.cy};
  // One point at most per pass, and the step restarts from this pass: with 16 ms passes a point
  // comes every 112 ms, and a stall leaves no filler points.
  if (frameClock - gPublisher.trailAt >= kStatusTrailStepMs) {
    gLive.trail.Add(gLive.position);
    gPublisher.trailAt = frameClock;
  }
}

void PublishFrame(uint32_t frameClock) {
  // The first frame is taken at once, since frameAt already equals the starting clock and would
  // otherwise delay it by a second.
  if (gPublisher.frameTaken && frameClock - gPublisher.frameAt < kStatusFrameStepMs) return;
  std::unique_lock<std::mutex> lock(gFrameMutex, std::try_to_lock);
  if (!lock.owns_lock()) return;  // a page is copying it: the next pass tries again
  HalveFrame(FrameBuffer, gFrame.data());
  ++gFrameSerial;
  gPublisher.frameTaken = true;
  gPublisher.frameAt = frameClock;
}

}  // namespace

void StartStatusPublishing(const char* version) {
  gVersion = version;
  gPublisher = Publisher{};
  gLive = StatusSnapshot{};
  {
    // A page asking before the first pass sees nothing of an earlier start.
    std::lock_guard<std::mutex> shared(gSharedMutex);
    gShared = StatusSnapshot{};
    gSharedWarnings.clear();
  }
  // The shared lock is released before this one is taken; no function here holds both.
  std::lock_guard<std::mutex> lock(gFrameMutex);
  gFrame.assign(static_cast<size_t>(kStatusFrameWidth) * kStatusFrameHeight, 0);
  gFrameSerial = 0;
}

bool StatusPublishing() { return gVersion != nullptr; }

const char* StatusVersion() { return gVersion != nullptr ? gVersion : ""; }

void PublishStatusPass(uint64_t pass, uint32_t frameClock) {
  if (gVersion == nullptr) return;
  if (!gPublisher.started) StartPublisher(frameClock);
  // Only a changed number resets the scene's time; a restart of the same scene lets it run on.
  if (Control.sceneId != gPublisher.scene) {
    gPublisher.scene = Control.sceneId;
    gPublisher.sceneSince = frameClock;
  }
  gLive.published = true;
  gLive.pass = pass;
  gLive.publishedAt = std::chrono::steady_clock::now();
  gLive.uptimeMs = frameClock - gPublisher.firstClock;
  gLive.sceneMs = frameClock - gPublisher.sceneSince;
  gLive.controlMode = Control.controlMode;
  gLive.figures = CurrentStatusFigures();
  gLive.missedPasses = CountedMissedPasses();
  NoteSeconds(frameClock);
  NotePosition(frameClock);
  PublishFrame(frameClock);

  // A skipped copy loses no history: gLive keeps its trail and seconds, and warningsPublished
  // moves only under the lock, so new warnings wait for the next copy.
  std::unique_lock<std::mutex> lock(gSharedMutex, std::try_to_lock);
  if (!lock.owns_lock()) return;
  gShared = gLive;
  // The warnings come with loading, so their lines are copied only when one is added.
  if (gLive.figures.packWarnings != gPublisher.warningsPublished) {
    gSharedWarnings = DataFileWarnings();
    gPublisher.warningsPublished = gLive.figures.packWarnings;
  }
}

// Warnings and figures are copied under one lock, so they belong to the same publication.
StatusSnapshot TakeStatusSnapshot(std::vector<std::string>* warnings) {
  std::lock_guard<std::mutex> lock(gSharedMutex);
  if (warnings != nullptr) *warnings = gSharedWarnings;
  return gShared;
}

bool TakeStatusFrame(std::vector<uint32_t>* words, uint64_t* serial) {
  std::lock_guard<std::mutex> lock(gFrameMutex);
  // Both outputs are left untouched when there is no frame.
  if (gFrameSerial == 0) return false;
  *words = gFrame;
  *serial = gFrameSerial;
  return true;
}

uint64_t StatusFrameSerial() {
  std::lock_guard<std::mutex> lock(gFrameMutex);
  return gFrameSerial;
}

void HalveFrame(const uint32_t* frame, uint32_t* half) {
  for (int32_t y = 0; y < kStatusFrameHeight; ++y) {
    const uint32_t* top = frame + static_cast<size_t>(2 * y) * kScreenWidth;
    const uint32_t* bottom = top + kScreenWidth;
    for (int32_t x = 0; x < kStatusFrameWidth; ++x) {
      const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
      uint32_t word = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sum =
            ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        // Adding 2 rounds to the nearest: 0, 0, 1, 1 gives 4 / 4 = 1. The largest sum, 1020, gives
        // 255, so no channel spills into the next.
        word |= ((sum + 2) / 4) << shift;
      }
      half[static_cast<size_t>(y) * kStatusFrameWidth + x] = word;
    }
  }
}
