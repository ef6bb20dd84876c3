/*
 * Checks how game paths with backslashes map onto a data folder, and what is warned when the
 * folder or a file in it can't be used. Each test builds its own folder, points the global data
 * directory at it and captures the warnings. A missing or empty folder is told once and silences
 * the lines about single files; otherwise each bad file gets one line.
 */
#include "core/data_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/warnings.h"

namespace {

namespace fs = std::filesystem;

class DataPathTest : public testing::Test {
 protected:
  void SetUp() override {
    // ctest runs the tests of this fixture side by side: each gets its own folder.
    root_ = fs::path(testing::TempDir()) /
            ("mezrin-data-path-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The data directory is global to the process, so the old value is kept here for TearDown to
    // put back.
    previous_ = DataDirectory();
  }
  void TearDown() override {
    SetDataDirectory(previous_);
    fs::remove_all(root_);
  }
  fs::path root_;
  std::string previous_;
};

TEST_F(DataPathTest, AMissingOrEmptyPackIsToldOnceNamingTheFolderAndHowToBuildOne) {
  struct Case {
    const char* what;
    bool create;
    const char* says;
  };
  const Case cases[] = {
      {"no such folder", false, "does not exist"},
      {"an empty folder", true, "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pack = root_ / c.what;
    if (c.create) fs::create_directories(pack);
    SetDataDirectory(pack.string());
    WarningCapture warnings;
    EXPECT_FALSE(CheckDataDirectory());
    // Neither this repeat nor the file warning after it may add a line.
    EXPECT_FALSE(CheckDataDirectory());
    // Every file is missing then; the line about the folder stands for them all.
    WarnUnreadableDataFile(MapDataPath("DAT\\intro\\intro.tga"));
    ASSERT_EQ(warnings.Lines().size(), 1u);
    const std::string& line = warnings.Lines()[0];
    EXPECT_NE(line.find(pack.string() + " " + c.says), std::string::npos) << line;
    EXPECT_NE(line.find("mezrin-data build " + pack.string()), std::string::npos) << line;
  }
}

TEST_F(DataPathTest, EachMissingOrUnreadableFileIsToldOnceWithItsPath) {
  fs::create_directories(root_ / "Intro");
  std::ofstream(root_ / "Intro" / "Mask.TGA") << "not a picture";
  SetDataDirectory(root_.string());
  WarningCapture warnings;
  // One entry is enough for the folder to pass, whatever that file contains, so warnings about
  // single files are given.
  EXPECT_TRUE(CheckDataDirectory());
  const std::string present = MapDataPath("DAT\\intro\\mask.tga");
  const std::string absent = MapDataPath("DAT\\intro\\intro.tga");
  EXPECT_EQ(present, (root_ / "Intro" / "Mask.TGA").string());  // found without regard to case
  WarnUnreadableDataFile(present);
  WarnUnreadableDataFile(absent);
  // Repeating the first path after another one adds nothing: what was told is remembered for each
  // path, not just for the latest.
  WarnUnreadableDataFile(present);
  ASSERT_EQ(warnings.Lines().size(), 2u);
  EXPECT_EQ(warnings.Lines()[0], "data file unreadable: " + present);
  EXPECT_EQ(warnings.Lines()[1], "data file missing: " + absent);
}

}  // namespace
