/*
 * Checks that lines told to the user also land in the log file, with a time stamp, and that the
 * log survives rotation. The fixture makes a folder for the test and registers the log's settings;
 * Open then sets "log-file" and opens the log, in that order. After that TellUser and WarnUser
 * write to the file, and the tests read it back from disk.
 */
#include "core/user_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/warnings.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> LinesOf(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class UserLogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs at the same time apart, and remove_all clears what an
    // earlier run with the same number left.
    root_ = fs::path(testing::TempDir()) / ("mezrin-user-log-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ClearSettingsRegistry();
    RegisterUserLogSettings();
  }
  void TearDown() override {
    std::string error;
    // The setting can be emptied only while it is registered, so this comes before the registry is
    // cleared.
    ASSERT_TRUE(ApplySetting("log-file", "", true, &error));
    CloseUserLog();
    ClearSettingsRegistry();
    fs::remove_all(root_);
  }
  // A failed ASSERT leaves this helper but not the test that called it.
  void Open(const fs::path& path) {
    std::string error;
    ASSERT_TRUE(ApplySetting("log-file", path.string(), true, &error)) << error;
    ASSERT_TRUE(OpenUserLog(&error)) << error;
  }
  fs::path root_;
};

TEST_F(UserLogTest, EveryUserLineIsAppendedWithItsDateAndTime) {
  const fs::path log = root_ / "mezrin.log";
  // The temporary stream closes at the end of the statement, so the old line is on disk before the
  // log opens; it must still be first afterwards.
  std::ofstream(log) << "from the last show\n";
  Open(log);
  {
    WarningCapture shown;  // what standard error would have shown
    TellUser("no audio device; playing without sound");
    WarnUser("data-file", "data file missing: %s", "intro/intro.tga");
    // Shares its cause with the line above, so it is neither shown nor logged: two lines shown,
    // three in the file with the old one.
    WarnUser("data-file", "told once only");
    EXPECT_EQ(shown.Lines().size(), 2u);
  }
  const std::vector<std::string> lines = LinesOf(log);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "from the last show");
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4} mezrin: (.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[1], m, stamped)) << lines[1];
  EXPECT_EQ(m[1], "no audio device; playing without sound");
  ASSERT_TRUE(std::regex_match(lines[2], m, stamped)) << lines[2];
  EXPECT_EQ(m[1], "data file missing: intro/intro.tga");
}

// The two ways of logrotate: move the file and expect a new one ("create"),
// or copy it and cut it to nothing ("copytruncate").
TEST_F(UserLogTest, ALogMovedAwayOrCutShortGoesOnInTheRightPlace) {
  const fs::path log = root_ / "mezrin.log";
  Open(log);
  WarningCapture shown;
  TellUser("before the rotation");
  // On POSIX an open file follows its rename, so a writer that just kept its handle would go on in
  // mezrin.log.1.
  fs::rename(log, root_ / "mezrin.log.1");
  TellUser("after the move");
  EXPECT_EQ(LinesOf(root_ / "mezrin.log.1").size(), 1u);
  std::vector<std::string> lines = LinesOf(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("mezrin: after the move"), std::string::npos);

  // A writer that kept its old position would leave NUL bytes before the next line, which is what
  // the search below looks for.
  fs::resize_file(log, 0);
  TellUser("after the cut");
  std::ifstream in(log, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().find('\0'), std::string::npos) << "the line went to the old end, leaving a hole";
  lines = LinesOf(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("mezrin: after the cut"), std::string::npos);
}

TEST_F(UserLogTest, ALogThatCannotBeWrittenIsRefusedByName) {
  std::string error;
  // A folder in the file's place and a missing parent folder: both are accepted as settings and
  // refused when the log is opened.
  for (const fs::path& bad : {root_, root_ / "no-such-folder" / "mezrin.log"}) {
    SCOPED_TRACE(bad.string());
    ASSERT_TRUE(ApplySetting("log-file", bad.string(), true, &error));
    EXPECT_FALSE(OpenUserLog(&error));
    EXPECT_EQ(error, "cannot write the log file " + bad.string());
  }
}

}  // namespace
