#include "shell/visit_stats.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/control_block.h"
#include "core/settings.h"
#include "core/visit_record.h"
#include "core/warnings.h"
#include "shell/attract.h"
#include "shell/scene_table.h"
#include "shell/shell_options.h"

namespace {

namespace fs = std::filesystem;

// What each fake scene's state line holds this pass.
std::string gSceneFields[kSceneCount];
int64_t gWallClock = 0;
int64_t FakeWallClock() { return gWallClock; }

template <int Id>
void FakeLogState(std::string* line) {
  *line += gSceneFields[Id];
}
void NoSceneCall() {}
void NoSceneUpdate(int32_t) {}

const SceneEntryPoints kFakeScenes[kSceneCount] = {
    {"intro", nullptr, 0, NoSceneCall, NoSceneCall, NoSceneCall, NoSceneUpdate, NoSceneCall, NoSceneCall,
     FakeLogState<0>, nullptr},
    {"level 1", nullptr, 0, NoSceneCall, NoSceneCall, NoSceneCall, NoSceneUpdate, NoSceneCall, NoSceneCall,
     FakeLogState<1>, nullptr},
    {"level 2", nullptr, 0, NoSceneCall, NoSceneCall, NoSceneCall, NoSceneUpdate, NoSceneCall, NoSceneCall,
     FakeLogState<2>, nullptr},
};

std::vector<std::string> VisitFileLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class VisitStatsTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("mezrin-visits-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char* zone = std::getenv("TZ");
    savedZone_ = zone != nullptr ? zone : "";
    hadZone_ = zone != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
    gWallClock = 1797624000;  // 2026-12-18 20:00:00
    SetVisitWallClock(FakeWallClock);
    SetSceneTable(kFakeScenes);
    for (std::string& fields : gSceneFields) fields.clear();
    Options = ShellOptions{};
    Control = ControlBlock{};
    FrameClock = 5000;
    ClearSettingsRegistry();
    RegisterVisitStatsSettings();
  }
  void TearDown() override {
    FinishVisitStats();
    std::string error;
    ApplySetting("stats", "", true, &error);
    ClearSettingsRegistry();
    SetVisitWallClock(nullptr);
    SetSceneTable(nullptr);
    Options = ShellOptions{};
    if (hadZone_)
      setenv("TZ", savedZone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    fs::remove_all(root_);
  }

  void StartRun(const fs::path& stats, bool autoplay, int32_t attractAfter = 0, int32_t idle = 60) {
    std::string error;
    ASSERT_TRUE(ApplySetting("stats", stats.string(), true, &error)) << error;
    ASSERT_TRUE(ApplySetting("stats-idle", std::to_string(idle), true, &error)) << error;
    Options.autoplay = autoplay;
    Options.attractAfter = attractAfter;
    StartVisitStats();
    StartAttract();
    ResetVisitCollector();
    Scene(kSceneIntro);
  }
  // The top of a pass that starts a scene, as Restart does.
  void Scene(int32_t id) {
    Control.sceneId = id;
    Control.restartRequested = 0;
    NoteVisitScene(id);
  }
  // One pass of `ms` to its end: the attract loop's step, then the collector.
  void Pass(uint32_t ms = 10) {
    FrameClock += ms;
    gWallClock += 1;
    AttractStep(nullptr);
    NoteVisitPass(FrameClock);
  }
  void Passes(int count, uint32_t ms = 10) {
    for (int i = 0; i < count; ++i) Pass(ms);
  }

  fs::path root_;
  std::string savedZone_;
  bool hadZone_ = false;
};

TEST_F(VisitStatsTest, AVisitFromTheIntroBackToTheIntroIsOneLineOfWhatItReached) {
  const fs::path stats = root_ / "visits.jsonl";
  StartRun(stats, false);
  Passes(3);
  EXPECT_FALSE(VisitInProgress()) << "the intro alone is no visit";
  NoteVisitorKey();
  Scene(kSceneLevel1);
  Pass();
  EXPECT_TRUE(VisitInProgress());
  gSceneFields[1] = R"(,"elevator1Active":1,"switch1On":0,"keyTaken":0,"launchTimer":0)";
  Passes(10);
  // A machine used once stays used when it stops, and the level's own restart forgets nothing.
  gSceneFields[1] = R"(,"elevator1Active":0,"switch1On":1,"keyTaken":0,"launchTimer":0)";
  Scene(kSceneLevel1);
  Passes(10);
  gSceneFields[1] = R"(,"elevator1Active":0,"switch1On":0,"keyTaken":1,"launchTimer":5000)";
  Pass();
  Scene(kSceneLevel2);
  // Every rising edge of the ship's hit is a rock; a hit shown over many passes is one.
  const char* hits[] = {"0", "1", "1", "1", "0", "1", "0"};
  for (const char* hit : hits) {
    gSceneFields[2] =
        std::string(R"(,"hit":)") + hit +
        R"(,"piece0Collected":1,"piece1Collected":0,"piece2Collected":1,"piece3Collected":0,"gateComplete":0)";
    NoteVisitorKey();
    Pass(100);
  }
  gSceneFields[2] = R"(,"hit":0,"piece0Collected":1,"piece1Collected":1,"piece2Collected":1,"piece3Collected":1,)"
                    R"("gateComplete":1)";
  RequestScene(kSceneIntro);  // the ship has flown into the gate
  Pass(100);
  Scene(kSceneIntro);
  Pass();
  EXPECT_FALSE(VisitInProgress());

  const std::vector<std::string> lines = VisitFileLines(stats);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "{\"start\":\"2026-12-18T20:00:04+00:00\",\"end\":\"2026-12-18T20:00:33+00:00\",\"scenes\":[1,2],"
            "\"machines\":[\"lift1\",\"switch1\",\"key\"],\"pieces\":4,\"hits\":2,\"rocket\":true,\"gate\":true,"
            "\"autopilot\":false,\"level1Ms\":210,\"level2Ms\":800,\"ended\":\"intro\"}");
  const DaySummary today = TodaysVisitFigures();
  EXPECT_EQ(today.day, "2026-12-18");
  EXPECT_EQ(today.visits, 1);
  EXPECT_EQ(today.visitsPerHour[20], 1);
  EXPECT_EQ(today.rockets, 1);
  EXPECT_EQ(today.gates, 1);
  EXPECT_EQ(today.medianLevel2Ms, 800);

  // At midnight the page's figures start a new day; the file keeps every line.
  gWallClock = 1797638400;  // 2026-12-19 00:00:00
  EXPECT_EQ(TodaysVisitFigures().day, "2026-12-19");
  EXPECT_EQ(TodaysVisitFigures().visits, 0);
}

TEST_F(VisitStatsTest, TheAutopilotAloneMakesNoVisitAndAVisitorWhoLeavesEndsOne) {
  const fs::path stats = root_ / "visits.jsonl";
  StartRun(stats, true, /*attractAfter=*/2, /*idle=*/10);
  Scene(kSceneLevel1);  // the intro's autopilot pressed its key
  Passes(300);
  EXPECT_FALSE(VisitInProgress()) << "an empty room is no visit";
  NoteVisitorKey();  // someone steps in while the autopilot plays level 1
  Pass();
  EXPECT_TRUE(VisitInProgress());
  Passes(299);  // 3 s: the autopilot has the game again after 2
  EXPECT_TRUE(AutopilotActive());
  EXPECT_TRUE(VisitInProgress());
  Passes(701);  // 10 s after the visitor's last key
  EXPECT_FALSE(VisitInProgress());
  NoteVisitorKey();  // the next visitor, still in level 1
  Pass();
  EXPECT_TRUE(VisitInProgress());
  Passes(50);
  FinishVisitStats();  // the game is stopped

  const std::vector<std::string> lines = VisitFileLines(stats);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"scenes\":[1],"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"autopilot\":true,\"level1Ms\":10000,\"level2Ms\":0,\"ended\":\"idle\""), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("\"autopilot\":false,\"level1Ms\":500,\"level2Ms\":0,\"ended\":\"stop\""), std::string::npos)
      << lines[1];
  EXPECT_EQ(TodaysVisitFigures().visits, 2);
  EXPECT_EQ(TodaysVisitFigures().autopilot, 1);
}

TEST_F(VisitStatsTest, AFileThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
  WarningCapture shown;
  const fs::path folder = root_ / "gone";
  fs::create_directories(folder);
  StartRun(folder / "visits.jsonl", false);
  fs::remove_all(folder);  // the stick was pulled out
  for (int visit = 0; visit < 3; ++visit) {
    NoteVisitorKey();
    Scene(kSceneLevel1);
    Passes(5);
    Scene(kSceneIntro);
  }
  EXPECT_EQ(shown.Lines().size(), 1u);
  EXPECT_TRUE(shown.Mentions("cannot write the visitor statistics to " + (folder / "visits.jsonl").string()));
  EXPECT_EQ(TodaysVisitFigures().visits, 3) << "the page's figures do not need the file";
  // The folder is back: the next visit is written, in a file of its own.
  fs::create_directories(folder);
  NoteVisitorKey();
  Scene(kSceneLevel1);
  Pass();
  Scene(kSceneIntro);
  EXPECT_EQ(VisitFileLines(folder / "visits.jsonl").size(), 1u);
}

TEST_F(VisitStatsTest, AFileMovedAwayByLogRotationIsMadeAnew) {
  const fs::path stats = root_ / "visits.jsonl";
  StartRun(stats, false);
  for (int visit = 0; visit < 2; ++visit) {
    NoteVisitorKey();
    Scene(kSceneLevel1);
    Pass();
    Scene(kSceneIntro);
    if (visit == 0) fs::rename(stats, root_ / "visits.jsonl.1");
  }
  EXPECT_EQ(VisitFileLines(root_ / "visits.jsonl.1").size(), 1u);
  EXPECT_EQ(VisitFileLines(stats).size(), 1u);
}

// A watchdog's restart during the day: the page's figures carry on from the
// file's visits of today, not from nothing.
TEST_F(VisitStatsTest, TodaysFiguresStartFromTheVisitsOfTodayTheFileHolds) {
  const fs::path stats = root_ / "visits.jsonl";
  VisitRecord before;
  before.start = "2026-12-18T09:30:00+00:00";
  before.end = "2026-12-18T09:32:00+00:00";
  before.scenes = 1u << kSceneLevel1;
  before.rocket = true;
  before.level1Ms = 120000;
  before.ended = "intro";
  VisitRecord yesterday = before;
  yesterday.start = "2026-12-17T09:30:00+00:00";
  {
    std::ofstream out(stats);
    out << VisitLine(yesterday) << "\n"
        << VisitLine(before) << "\n{\"start\":\"2026-12-18T10:\n"
        << VisitLine(before) << "\n";
  }
  StartRun(stats, false);
  DaySummary today = TodaysVisitFigures();
  EXPECT_EQ(today.visits, 2);
  EXPECT_EQ(today.visitsPerHour[9], 2);
  EXPECT_EQ(today.rockets, 2);
  NoteVisitorKey();
  Scene(kSceneLevel1);
  Pass();
  Scene(kSceneIntro);
  today = TodaysVisitFigures();
  EXPECT_EQ(today.visits, 3);
  EXPECT_EQ(today.visitsPerHour[20], 1);
  EXPECT_EQ(VisitFileLines(stats).size(), 5u) << "the file is appended to, never rewritten";
}

// A full disk cuts a line short: the next visit that gets written starts a
// line of its own, so a reader loses the cut visit only.
TEST_F(VisitStatsTest, ALineCutShortByAFullDiskCostsOnlyThatLine) {
  const fs::path stats = root_ / "visits.jsonl";
  StartRun(stats, false);
  auto visit = [this] {
    NoteVisitorKey();
    Scene(kSceneLevel1);
    Pass();
    Scene(kSceneIntro);
  };
  visit();
  // The file may grow 50 bytes more, as a disk with 50 bytes left.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*before)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = saved;
  full.rlim_cur = static_cast<rlim_t>(fs::file_size(stats) + 50);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  {
    WarningCapture shown;
    visit();
    visit();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, before);
    EXPECT_EQ(shown.Lines().size(), 1u);
    EXPECT_TRUE(shown.Mentions("cannot write the visitor statistics"));
  }
  visit();  // space again
  const std::vector<std::string> lines = VisitFileLines(stats);
  ASSERT_EQ(lines.size(), 3u);
  VisitRecord read;
  EXPECT_TRUE(ReadVisitLine(lines[0], &read));
  EXPECT_EQ(lines[1].size(), 50u);
  EXPECT_FALSE(ReadVisitLine(lines[1], &read));
  EXPECT_TRUE(ReadVisitLine(lines[2], &read)) << lines[2];
  EXPECT_EQ(TodaysVisitFigures().visits, 4) << "the page counts every visit";
}

}  // namespace
