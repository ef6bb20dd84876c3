// The check of a scene's files against its one description, on a pack of
// blank pictures written at the described sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfxlib/image_writers.h"
#include "pack/pack_check.h"
#include "pack_fixture.h"
#include "scenes/level1/level1_files.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folder first, because names such as "level1/lano.tga" lie in a subfolder. The
// layout is a parameter so that a case can write a file of the wrong depth.
bool WriteBlank(const std::string& path, int width, int height, TgaLayout layout = kTgaTrueColour24) {
  fs::create_directories(fs::path(path).parent_path());
  std::vector<uint32_t> words(static_cast<size_t>(width) * height, 0x00203040);
  Image image;
  image.format = kImageWords;
  image.width = width;
  image.height = height;
  // The image borrows the vector's memory, so the vector must live until WriteTga has returned.
  image.pixels = reinterpret_cast<uint8_t*>(words.data());
  return WriteTga(path, image, layout);
}

std::string Level1Pack(const std::string& name) {
  const std::string dir = ScratchDirectory(name);
  for (const DataFile& file : kLevel1Files) EXPECT_TRUE(WriteBlank(dir + "/" + file.name, file.width, file.height));
  return dir;
}

TEST(SceneFilesCheck, Level1FilesAtTheirDescribedSizesPass) {
  std::vector<CheckResult> results;
  CheckDataFiles(Level1Pack("level1-ok"), kLevel1Files, kLevel1FileCount, &results);
  ASSERT_EQ(results.size(), static_cast<size_t>(kLevel1FileCount));
  for (const CheckResult& r : results) EXPECT_TRUE(r.ok) << r.file << ": " << r.detail;
  // On a pass the detail is the size found: 2 frames and a mask frame, each 20 high, make 60.
  EXPECT_EQ(results[kLevel1Elevator].detail, "114 x 60");
}

// Each case spoils one file of an otherwise good pack, so the test also shows that the fault is
// not reported against its neighbours.
TEST(SceneFilesCheck, EachWrongLevel1FileFailsWithTheReason) {
  struct Case {
    Level1File file;
    int width, height;
    TgaLayout layout;
    const char* reason;
  };
  // Each reason is a part of the expected detail. The man's 315 rows are 7 frames of 45 where 8
  // need 360, and the fire's 340 are 2 of 170 where 3 need 510. The 32-bit case fails in the
  // header check, before any size is compared.
  const Case cases[] = {
      // two frames but no mask frame below them
      {kLevel1Elevator, 114, 40, kTgaTrueColour24, "must be 114 x 60 (2 frames of 114 x 20 and a mask frame)"},
      {kLevel1ManWalk, 36, 315, kTgaTrueColour24, "(8 frames of 36 x 45)"},
      {kLevel1Scrap, 452, 1512, kTgaTrueColour24, "must be 451 x 1512 (1 frame of 451 x 756 and a mask frame)"},
      {kLevel1WalkMask, 2048, 1535, kTgaTrueColour24, "must be 2048 x 1536"},
      {kLevel1Static, 2048, 1536, kTgaTrueColour32, "32 bits"},
      {kLevel1Escalator2, 967, 20, kTgaTrueColour24, "must be at least 968 x 1"},
      {kLevel1RocketFire, 291, 340, kTgaTrueColour24, "(3 frames of 291 x 170)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kLevel1Files[c.file].name);
    // Written anew for each case, so that the file the last case spoiled has its right size again.
    const std::string dir = Level1Pack("level1-broken");
    ASSERT_TRUE(WriteBlank(dir + "/" + kLevel1Files[c.file].name, c.width, c.height, c.layout));
    std::vector<CheckResult> results;
    CheckDataFiles(dir, kLevel1Files, kLevel1FileCount, &results);
    for (size_t i = 0; i < results.size(); ++i) {
      // Results come in the order of the file table, so a Level1File value indexes both.
      if (i == static_cast<size_t>(c.file)) {
        EXPECT_FALSE(results[i].ok);
        EXPECT_NE(results[i].detail.find(c.reason), std::string::npos) << results[i].detail;
      } else {
        EXPECT_TRUE(results[i].ok) << results[i].file << ": " << results[i].detail;
      }
    }
  }
}

TEST(SceneFilesCheck, AMissingLevel1FileIsNamed) {
  const std::string dir = Level1Pack("level1-missing");
  fs::remove(dir + "/" + kLevel1Files[kLevel1Rope].name);
  std::vector<CheckResult> results;
  CheckDataFiles(dir, kLevel1Files, kLevel1FileCount, &results);
  EXPECT_FALSE(results[kLevel1Rope].ok);
  EXPECT_EQ(results[kLevel1Rope].file, "level1/lano.tga");
  EXPECT_EQ(results[kLevel1Rope].detail, "missing");
}

}  // namespace
