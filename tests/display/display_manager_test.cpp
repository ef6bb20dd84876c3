/*
 * Runs the display manager against a fake system and a fake output, so device listing and
 * presenting are tested without a real screen. The system reports a scripted list of device ids,
 * and every output it creates writes its calls into the system's one log. The tests compare that
 * log with the expected order of calls, and set its flags to make the next lock fail, give no
 * pixels or find the surfaces lost. A device is enumerated, given its mode and callback, opened,
 * started, presented and finally released.
 */
#include "display/display_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Log {
  std::vector<std::string> calls;
  // Any value but 0 makes Lock return it at once, leaving the caller's pixels and pitch unwritten.
  int32_t lockResult = 0;
  bool nullPixels = false;
  bool lost = false;
};

class FakeOutput : public DisplayOutput {
 public:
  explicit FakeOutput(Log* log) : log_(log) {}
  int32_t TakeScreen(void*, bool defaultDevice, int32_t w, int32_t h, int32_t bpp) override {
    log_->calls.push_back("take " + std::string(defaultDevice ? "default " : "") + std::to_string(w) + "x" +
                          std::to_string(h) + "x" + std::to_string(bpp));
    return 0;
  }
  int32_t CreateSurfaces() override {
    surfaces_ = true;
    return 0;
  }
  bool HasSurfaces() const override { return surfaces_; }
  bool IsLost() override { return log_->lost; }
  void Restore() override {
    log_->calls.push_back("restore");
    log_->lost = false;
  }
  // The attempt is logged before the result is decided, so a refused lock still shows as "lock"
  // with no "unlock" after it. The pitch is 800 pixels of 4 bytes, 3200, but only 16 bytes stand
  // behind the pointer: a callback used here must not write a row.
  int32_t Lock(uint8_t** pixels, int32_t* pitch) override {
    log_->calls.push_back("lock");
    if (log_->lockResult != 0) return log_->lockResult;
    *pixels = log_->nullPixels ? nullptr : pixels_;
    *pitch = 3200;
    return 0;
  }
  void UnlockAndShow() override { log_->calls.push_back("unlock"); }
  void ReleaseSurfaces() override {
    surfaces_ = false;
    log_->calls.push_back("release surfaces");
  }
  void GiveBackScreen() override { log_->calls.push_back("give back"); }

 private:
  Log* log_;
  bool surfaces_ = false;
  uint8_t pixels_[16] = {};
};

class FakeSystem : public DisplaySystem {
 public:
  std::vector<std::vector<uint8_t>> reported;
  int reports = 0;
  Log log;
  // A report is counted before its answer is known, so the one that stops the enumeration is
  // included. Stopping early still returns 0.
  int32_t Enumerate(Report report, void* context) override {
    for (const std::vector<uint8_t>& id : reported) {
      ++reports;
      if (!report(id.data(), context)) break;
    }
    return 0;
  }
  std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t*) override { return std::make_unique<FakeOutput>(&log); }
  bool IsWindow(void* window) const override { return window != nullptr; }
};

std::vector<uint8_t> Id(uint8_t first) {
  std::vector<uint8_t> id(16, 0);
  id[0] = first;
  return id;
}

// The present callback is a plain function with no context argument, so its count has to be
// global; a test sets it to 0 before relying on it.
int gCallbacks = 0;
void CountingCallback(uint8_t*, int32_t pitch) {
  ++gCallbacks;
  EXPECT_EQ(pitch, 3200);
}

TEST(DisplayManagerTest, ListLogicFollowsTheReportedDevices) {
  struct Case {
    std::vector<std::vector<uint8_t>> reported;
    std::vector<uint8_t> expectedFirstIds;  // first byte of each listed device
    int expectedReports;                    // how many the enumeration delivered before it stopped
  };
  // In the third case the ids 0, 1, 1, 2 are delivered and the last of them stops the enumeration:
  // 4 reports, with Id(3) never reached.
  const Case cases[] = {
      {{Id(0)}, {0}, 1},                                 // one monitor: the default device alone
      {{Id(0), Id(1), Id(2)}, {1, 2}, 3},                // the default is dropped; the third add stops it
      {{Id(0), Id(1), Id(1), Id(2), Id(3)}, {1, 2}, 4},  // a duplicate is refused and does not count
      {{Id(0), Id(0)}, {0}, 2},                          // the default twice is listed once
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.reported = c.reported;
    DisplayManager manager;
    manager.SetSystem(&system);
    ASSERT_EQ(manager.EnumerateDevices(), 0);
    EXPECT_EQ(system.reports, c.expectedReports);
    ASSERT_EQ(manager.Count(), static_cast<int32_t>(c.expectedFirstIds.size()));
    for (size_t i = 0; i < c.expectedFirstIds.size(); ++i) {
      DisplayDevice* d = manager.FindDevice(static_cast<int32_t>(i));
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->deviceId[0], c.expectedFirstIds[i]);
      EXPECT_EQ(d->identifier == nullptr, c.expectedFirstIds[i] == 0);
    }
    EXPECT_EQ(manager.FindDevice(static_cast<int32_t>(c.expectedFirstIds.size())), nullptr);
    EXPECT_EQ(manager.FindDevice(-1), nullptr);
  }
}

TEST(DisplayManagerTest, PresentLocksCallsBackAndSkipsWhatItCannotLock) {
  // Declared before the manager and so destroyed after it: the outputs keep a pointer to this
  // system's log.
  FakeSystem system;
  system.reported = {Id(0)};
  DisplayManager manager;
  manager.SetSystem(&system);
  ASSERT_EQ(manager.EnumerateDevices(), 0);
  manager.SetDeviceMode(0, 800, 600, 32);
  manager.SetPresentCallback(0, CountingCallback);
  manager.SetDeviceMode(5, 1, 1, 1);  // no such device: nothing happens
  DisplayDevice* device = manager.FindDevice(0);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->PresentDevice(), kDisplayFailure);  // not open yet
  // The fake IsWindow accepts any pointer that is not null, so the address of a local int serves
  // as the window.
  int window = 0;
  EXPECT_EQ(device->OpenDevice(nullptr), kDisplayFailure);
  ASSERT_EQ(device->OpenDevice(&window), 0);
  ASSERT_EQ(device->StartDevice(), 0);
  EXPECT_EQ(system.log.calls.front(), "take default 800x600x32");

  gCallbacks = 0;
  // Drops what opening and starting logged, so that the comparison below sees this one present
  // alone.
  system.log.calls.clear();
  EXPECT_EQ(device->PresentDevice(), 0);
  EXPECT_EQ(gCallbacks, 1);
  EXPECT_EQ(system.log.calls, (std::vector<std::string>{"lock", "unlock"}));

  system.log.calls.clear();
  system.log.lockResult = -1;  // busy: the frame is skipped, nothing waits
  EXPECT_EQ(device->PresentDevice(), 0);
  EXPECT_EQ(gCallbacks, 1);
  EXPECT_EQ(system.log.calls, (std::vector<std::string>{"lock"}));

  system.log.calls.clear();
  system.log.lockResult = 0;
  system.log.nullPixels = true;  // locked but no pixels: no callback, still unlocked
  system.log.lost = true;        // and lost first: restored before the lock
  EXPECT_EQ(device->PresentDevice(), 0);
  EXPECT_EQ(gCallbacks, 1);
  EXPECT_EQ(system.log.calls, (std::vector<std::string>{"restore", "lock", "unlock"}));

  system.log.calls.clear();
  manager.ReleaseAllDevices();
  EXPECT_EQ(system.log.calls, (std::vector<std::string>{"release surfaces", "give back"}));
  // The pointer is used after the release, so ReleaseAllDevices must leave the device objects
  // alive.
  EXPECT_EQ(device->PresentDevice(), kDisplayFailure);  // released: draws nothing
  EXPECT_EQ(gCallbacks, 1);
}

}  // namespace
