#include "shell/visit_stats.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "core/appending_file.h"
#include "core/control_block.h"
#include "core/file_system.h"
#include "core/settings.h"
#include "core/visit_record.h"
#include "core/warnings.h"
#include "shell/attract.h"
#include "shell/scene_table.h"

namespace {

constexpr int32_t kLevel2PieceLimit = 8;  // the state line names piece0.. up to the gate's count

std::string gStatsPath;
int32_t gIdleSeconds = 60;
bool gKeepFigures = false;

int64_t MachineTime() { return static_cast<int64_t>(std::time(nullptr)); }
int64_t (*gNow)() = MachineTime;

// The file: written on the main thread at a visit's end only.
AppendingFile gStatsFile;
bool gLineCut = false;  // the last write failed part-way: the file may end inside a line

// What the collector follows from pass to pass.
struct Collector {
  bool open = false;
  VisitRecord visit;
  int32_t running = -1;    // the scene the last restart started
  bool leftIntro = false;  // a level has just started after the intro
  uint64_t inputs = 0;
  uint32_t lastClock = 0;
  uint32_t lastInputClock = 0;
  bool hitShown = false;     // level 2's ship was shown hit in the last pass
  uint32_t piecesTaken = 0;  // bit per gate piece
  std::string stateLine;     // reused, so that a pass allocates nothing
};
Collector gCollector;
std::atomic<bool> gVisitShown{false};  // gCollector.open, for other threads

// Today's visits and their summary, read by a status page from its own thread.
std::mutex gFiguresLock;
std::vector<VisitRecord> gToday;
DaySummary gTodaySummary;

bool Collecting() { return !gStatsPath.empty() || gKeepFigures; }

std::string Today() { return WallTimeText(gNow()).substr(0, 10); }

// The summary for `day`, made afresh when the day has turned or a visit was added.
void RefreshSummary(const std::string& day, bool added) {
  if (!added && gTodaySummary.day == day) return;
  if (gTodaySummary.day != day) {
    std::vector<VisitRecord> kept;
    for (VisitRecord& visit : gToday)
      if (VisitDay(visit) == day) kept.push_back(std::move(visit));
    gToday = std::move(kept);
  }
  gTodaySummary = SummariseDay(day, gToday);
}

void SayUnwritable() {
  WarnUser("stats-file", "cannot write the visitor statistics to %s; the game plays on", gStatsPath.c_str());
}

// A pipe or a device could hold the game at its first line; the statistics are a file.
bool OpenStatsFile() {
  const PathKind kind = KindOfPath(gStatsPath);
  if (kind != PathKind::kDirectory && kind != PathKind::kOther && OpenAppendingFile(gStatsPath, &gStatsFile)) return true;
  SayUnwritable();
  return false;
}

// Today's visits the file holds already, when the game starts again during
// the day (a watchdog's restart, a power cut): from its last part only, which
// holds more than a busy day's lines.
void ReadTodaysVisits(const std::string& today) {
  constexpr long kTailBytes = 4L << 20;
  const long size = FileSize(gStatsPath);
  if (size <= 0) return;
  const int in = OpenForReading(gStatsPath);
  if (in < 0) return;
  const long from = size > kTailBytes ? size - kTailBytes : 0;
  std::string text;
  if (ReadFromOffset(in, from)) {
    char buffer[1 << 16];
    long n = 0;
    while (text.size() < static_cast<size_t>(kTailBytes) && (n = ReadFromFile(in, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
  }
  CloseFile(in);
  size_t at = 0;
  if (from > 0) {  // the first line read is the end of one
    at = text.find('\n');
    if (at == std::string::npos) return;
    ++at;
  }
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    VisitRecord visit;
    if (ReadVisitLine(text.substr(at, end - at), &visit) && VisitDay(visit) == today) gToday.push_back(visit);
    at = end + 1;
  }
}

void WriteVisit(const VisitRecord& visit) {
  if (gStatsPath.empty()) return;
  if (gStatsFile.path.empty() && !OpenStatsFile()) return;
  // After a write cut short (a full disk) the next visit starts a line of its
  // own, so only the cut one is lost to a reader.
  const std::string line = (gLineCut ? "\n" : "") + VisitLine(visit) + "\n";
  if (AppendToFile(&gStatsFile, line)) {
    gLineCut = false;
    return;
  }
  // With no file open (its folder gone) nothing was written.
  gLineCut = gLineCut || gStatsFile.descriptor >= 0;
  SayUnwritable();
}

void CloseVisit(const char* ended) {
  Collector& c = gCollector;
  if (!c.open) return;
  c.open = false;
  gVisitShown = false;
  c.visit.end = WallTimeText(gNow());
  c.visit.ended = ended;
  WriteVisit(c.visit);
  std::lock_guard<std::mutex> hold(gFiguresLock);
  gToday.push_back(c.visit);
  RefreshSummary(Today(), true);
}

void OpenVisit(uint32_t clock) {
  Collector& c = gCollector;
  c.open = true;
  gVisitShown = true;
  c.visit = VisitRecord{};
  c.visit.start = WallTimeText(gNow());
  c.lastInputClock = clock;
  c.piecesTaken = 0;
}

// A whole-number field of the scene's state line; false when it has none.
bool StateField(const std::string& line, const char* key, int64_t* value) {
  char quoted[48];
  std::snprintf(quoted, sizeof quoted, "\"%s\":", key);
  const size_t at = line.find(quoted);
  if (at == std::string::npos) return false;
  const char* from = line.c_str() + at + std::strlen(quoted);
  char* end = nullptr;
  const long long read = std::strtoll(from, &end, 10);
  if (end == from) return false;
  *value = read;
  return true;
}

bool StateFlag(const std::string& line, const char* key) {
  int64_t value = 0;
  return StateField(line, key, &value) && value != 0;
}

// What the running level shows of the visit: machines set going, the rocket,
// gate pieces, hits and the gate flown into.
void TallyLevel(int32_t scene) {
  Collector& c = gCollector;
  const SceneEntryPoints* entry = SceneFor(scene);
  if (entry == nullptr || entry->LogState == nullptr) return;
  c.stateLine.clear();
  entry->LogState(&c.stateLine);
  const std::string& line = c.stateLine;
  if (scene == kSceneLevel1) {
    static const struct {
      const char* key;
      VisitMachine machine;
    } kMachines[] = {{"elevator1Active", kMachineLift1},
                     {"elevator2Active", kMachineLift2},
                     {"switch1On", kMachineSwitch1},
                     {"switch2On", kMachineSwitch2},
                     {"keyTaken", kMachineKey},
                     {"appleEaten", kMachineApple},
                     {"armOff", kMachineArm}};
    for (const auto& m : kMachines)
      if (StateFlag(line, m.key)) c.visit.machines |= 1u << m.machine;
    if (StateFlag(line, "launchTimer")) c.visit.rocket = true;
  } else if (scene == kSceneLevel2) {
    for (int32_t i = 0; i < kLevel2PieceLimit; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "piece%dCollected", i);
      int64_t taken = 0;
      if (!StateField(line, key, &taken)) break;
      if (taken != 0) c.piecesTaken |= 1u << i;
    }
    c.visit.pieces = __builtin_popcount(c.piecesTaken);
    const bool hit = StateFlag(line, "hit");
    if (hit && !c.hitShown) ++c.visit.hits;
    c.hitShown = hit;
    // Flying into the finished gate is what takes level 2 back to the intro.
    if (Control.restartRequested != 0 && Control.sceneId == kSceneIntro && StateFlag(line, "gateComplete"))
      c.visit.gate = true;
  }
}

}  // namespace

void RegisterVisitStatsSettings() {
  static const Setting settings[] = {
      {"stats", SettingType::kPath, &gStatsPath, "FILE",
       "append one JSON line per visit to FILE (when it started and ended, how far it got); a file moved away by "
       "log rotation is made anew, one that cannot be written is said once and the game plays on"},
      {"stats-idle", SettingType::kInteger, &gIdleSeconds, "S",
       "a visit ends after S seconds without a visitor's input, if the game has not come back to the intro before", 10,
       3600},
  };
  RegisterSettings("Statistics", settings);
}

void KeepVisitFigures() { gKeepFigures = true; }

void StartVisitStats() {
  gLineCut = false;
  std::lock_guard<std::mutex> hold(gFiguresLock);
  gToday.clear();
  gTodaySummary = DaySummary{};
  if (gStatsPath.empty()) return;
  const std::string today = Today();
  if (KindOfPath(gStatsPath) == PathKind::kFile) ReadTodaysVisits(today);
  RefreshSummary(today, true);
  OpenStatsFile();
}

void ResetVisitCollector() {
  gCollector = Collector{};
  gVisitShown = false;
}

void NoteVisitScene(int32_t sceneId) {
  Collector& c = gCollector;
  if (!Collecting()) return;
  if (sceneId == kSceneIntro) CloseVisit("intro");
  c.leftIntro = c.running == kSceneIntro && sceneId != kSceneIntro;
  c.running = sceneId;
  c.hitShown = false;
  if (c.open && sceneId >= 0 && sceneId < kVisitSceneLimit) c.visit.scenes |= 1u << sceneId;
}

void NoteVisitPass(uint32_t frameClock) {
  Collector& c = gCollector;
  if (!Collecting()) return;
  const uint64_t inputs = VisitorInputCount();
  const bool acted = inputs != c.inputs;
  c.inputs = inputs;
  const bool inLevel = c.running != kSceneIntro && c.running >= 0 && c.running < kVisitSceneLimit;
  if (!c.open && inLevel && !AutopilotActive() && (c.leftIntro || acted)) {
    OpenVisit(frameClock);
    c.visit.scenes |= 1u << c.running;
    c.lastClock = frameClock;
  }
  c.leftIntro = false;
  if (!c.open) return;
  if (acted) c.lastInputClock = frameClock;
  const uint32_t spent = frameClock - c.lastClock;
  if (c.running == kSceneLevel1) c.visit.level1Ms += spent;
  if (c.running == kSceneLevel2) c.visit.level2Ms += spent;
  c.lastClock = frameClock;
  if (AutopilotActive()) c.visit.autopilot = true;
  TallyLevel(c.running);
  if (frameClock - c.lastInputClock >= static_cast<uint32_t>(gIdleSeconds) * 1000u) CloseVisit("idle");
}

void FinishVisitStats() {
  CloseVisit("stop");
  CloseAppendingFile(&gStatsFile);
}

DaySummary TodaysVisitFigures() {
  const std::string today = Today();
  std::lock_guard<std::mutex> hold(gFiguresLock);
  RefreshSummary(today, false);
  return gTodaySummary;
}

bool VisitInProgress() { return gVisitShown; }

void SetVisitWallClock(int64_t (*now)()) { gNow = now != nullptr ? now : MachineTime; }
