#include "shell/scene_change_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/user_log.h"

namespace {

namespace fs = std::filesystem;

// The log's lines without their date and time.
std::vector<std::string> SceneLogMessages(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("mezrin: ");
    lines.push_back(at == std::string::npos ? line : line.substr(at + 8));
  }
  return lines;
}

TEST(SceneChangeLogTest, AtMostOneSceneLineAMinuteAndTheQuickerChangesInOne) {
  const fs::path log = fs::path(testing::TempDir()) / ("mezrin-scene-log-" + std::to_string(getpid()) + ".log");
  fs::remove(log);
  ClearSettingsRegistry();
  RegisterUserLogSettings();
  std::string error;
  ASSERT_TRUE(ApplySetting("log-file", log.string(), true, &error)) << error;
  ASSERT_TRUE(OpenUserLog(&error)) << error;
  ResetSceneChangeLog();

  // The frame clock starts anywhere and wraps; the minute is counted across the wrap.
  const uint32_t t0 = 0xFFFFFFFFu - 30000;
  struct Step {
    uint32_t at;                      // ms after t0
    const char* change;               // a scene started, or none: a pass's tick
    std::vector<std::string> logged;  // what the log has gained by then
  } steps[] = {
      {0, "intro", {"scene: intro"}},
      {20000, "level 1", {}},
      {25000, "intro", {}},
      {26000, "level 1", {}},
      {59999, nullptr, {}},
      {60000, nullptr, {"scene: level 1 after 3 changes in the last minute (intro 1, level 1 2)"}},
      {100000, "level 2", {}},  // 40 s after the summary: held in its turn
      {119999, nullptr, {}},
      {120000, nullptr, {"scene: level 2 after 1 change in the last minute (level 2 1)"}},
      {300000, "intro", {"scene: intro"}},  // a quiet show: each change at once
      {400000, "level 1", {"scene: level 1"}},
      {410000, "level 2", {}},
  };
  std::vector<std::string> expected;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    if (step.change != nullptr)
      LogSceneChange(step.change, t0 + step.at);
    else
      TickSceneChangeLog(t0 + step.at);
    expected.insert(expected.end(), step.logged.begin(), step.logged.end());
    EXPECT_EQ(SceneLogMessages(log), expected);
  }
  FlushSceneChangeLog();  // the game stops with a change held
  expected.push_back("scene: level 2 after 1 change in the last minute (level 2 1)");
  EXPECT_EQ(SceneLogMessages(log), expected);

  ASSERT_TRUE(ApplySetting("log-file", "", true, &error));
  CloseUserLog();
  ClearSettingsRegistry();
  fs::remove(log);
}

}  // namespace
