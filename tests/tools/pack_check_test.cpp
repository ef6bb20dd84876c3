/*
 * Runs the pack checker, the pack builder and the command-line tool against real files on disk.
 * The built pack is shared between test processes, so tests only read it; whatever has to be
 * damaged or renamed is a private copy made first. The checker fills a list with a result per
 * file, and the tests look up lines in it by file name and compare the detail text. The remaining
 * tests build a second pack to compare bytes and run the tool as a child process to read its exit
 * codes.
 */
#include "pack/pack_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gfxlib/image_writers.h"
#include "pack/pack_scenes.h"
#include "pack_fixture.h"

namespace {

namespace fs = std::filesystem;

// The scratch directory is emptied before the copy, so asking again for the same name gives a
// whole pack once more and discards the earlier copy and its damage.
std::string CopyOfPack(const std::string& name) {
  const std::string dir = ScratchDirectory(name);
  fs::copy(BuiltPack(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

// The buffer holds four bytes per pixel whatever the layout, so a grey picture uses just its first
// width * height bytes. The image borrows the vector's memory, so it must not be freed as an image
// and is of no use after the return.
bool WriteBlankTga(const std::string& path, int width, int height, TgaLayout layout) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * height, 0x00405060);
  Image image;
  image.format = layout == kTgaGrey8 ? kImageBytes : kImageWords;
  image.width = width;
  image.height = height;
  image.pixels = reinterpret_cast<uint8_t*>(words.data());
  return WriteTga(path, image, layout);
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// caller reads or checks it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged; null
// means no result has that name.
const CheckResult* Find(const std::vector<CheckResult>& results, const std::string& file) {
  for (const CheckResult& r : results)
    if (r.file == file) return &r;
  return nullptr;
}

TEST(PackCheck, TheBuiltPackPassesEveryCheck) {
  std::vector<CheckResult> results;
  EXPECT_TRUE(CheckPack(BuiltPack(), &results));
  // the colour table, every described file, the 41 sounds
  size_t described = 0;
  for (const PackScene& scene : kPackScenes) described += scene.count;
  EXPECT_EQ(results.size(), 1 + described + 41);
  EXPECT_TRUE(Find(results, "text.tga") != nullptr && Find(results, "intro/bgstart.tga") != nullptr);
  for (const CheckResult& r : results) EXPECT_TRUE(r.ok) << r.file << ": " << r.detail;
  EXPECT_EQ(Find(results, "intro/scroll.tga")->detail, "1802 x 20");
}

TEST(PackCheck, EachBrokenFileFailsAloneWithTheReason) {
  // The reason need only occur somewhere in the failing line's detail, so a case can quote just
  // the part that matters.
  struct Case {
    const char* name;
    const char* file;  // the one line that must fail
    std::function<void(const std::string& dir)> breakIt;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", "intro/mask.tga", [](const std::string& d) { fs::remove(d + "/intro/mask.tga"); }, "missing"},
      {"small title", "intro/intro.tga",
       [](const std::string& d) { WriteBlankTga(d + "/intro/intro.tga", 640, 480, kTgaTrueColour24); },
       "640 x 480, must be 800 x 600"},
      {"large title", "intro/bgstart.tga",
       [](const std::string& d) { WriteBlankTga(d + "/intro/bgstart.tga", 801, 600, kTgaTrueColour24); },
       "must be 800 x 600"},
      {"short strip", "intro/scroll.tga",
       [](const std::string& d) { WriteBlankTga(d + "/intro/scroll.tga", 1800, 20, kTgaTrueColour24); },
       "must be at least 1802 x 20"},
      {"32-bit TGA", "intro/starcol.tga",
       [](const std::string& d) { WriteBlankTga(d + "/intro/starcol.tga", 800, 600, kTgaTrueColour32); }, "32 bits"},
      {"colour mask", "intro/mask.tga",
       [](const std::string& d) { WriteBlankTga(d + "/intro/mask.tga", 800, 600, kTgaTrueColour24); },
       "the game reads type 3"},
      {"too few text lines", "text.tga",
       [](const std::string& d) { WriteBlankTga(d + "/text.tga", 300, 50, kTgaTrueColour24); }, "at least 1 x 75"},
      {"top row first", "text.tga",
       [](const std::string& d) {
         std::string bytes = ReadAll(d + "/text.tga");
         // Byte 17 of a TGA header is the image descriptor, and its bit 0x20 says that the top row
         // comes first. Only the flag changes; the rows stay in their old order.
         bytes[17] = static_cast<char>(bytes[17] | 0x20);
         WriteText(d + "/text.tga", bytes);
       },
       "upside down"},
      {"cut short", "intro/intro.tga", [](const std::string& d) { fs::resize_file(d + "/intro/intro.tga", 100000); },
       "shorter than its pixels"},
      {"short colour table", "coltab.dat", [](const std::string& d) { fs::resize_file(d + "/coltab.dat", 65535); },
       "65535 bytes, must be 65536"},
      {"not an MP3", "sfx/l1/walk.mp3", [](const std::string& d) { WriteText(d + "/sfx/l1/walk.mp3", "no sound"); },
       "not a readable MP3"},
      {"alpha of another size", "level2/rock3a.tga",
       [](const std::string& d) { WriteBlankTga(d + "/level2/rock3a.tga", 40, 40, kTgaGrey8); },
       "40 x 40, must be the size of level2/rock3.tga"},
      {"colour alpha", "level2/stargatea.tga",
       [](const std::string& d) { WriteBlankTga(d + "/level2/stargatea.tga", 200, 200, kTgaTrueColour24); },
       "the game reads type 3"},
      {"wide panorama", "level2/background.tga",
       [](const std::string& d) { WriteBlankTga(d + "/level2/background.tga", 2049, 1920, kTgaTrueColour24); },
       "must be 2048 wide with at least 1915 rows"},
      {"short panorama", "level2/background.tga",
       [](const std::string& d) { WriteBlankTga(d + "/level2/background.tga", 2048, 1914, kTgaTrueColour24); },
       "2048 x 1914, must be 2048 wide"},
      {"missing sound", "sfx/intro/cynel2.mp3", [](const std::string& d) { fs::remove(d + "/sfx/intro/cynel2.mp3"); },
       "missing"},
      {"half a loop", "sfx/l1/bgloop.mp3",
       [](const std::string& d) {
         fs::resize_file(d + "/sfx/l1/bgloop.mp3", fs::file_size(d + "/sfx/l1/bgloop.mp3") / 2);
       },
       "cut short: it decodes to 3971 of 8000 ms"},
      {"garbage over the start", "sfx/l2/bang.mp3",
       [](const std::string& d) {
         std::string bytes = ReadAll(d + "/sfx/l2/bang.mp3");
         // As many bytes go in as come out, so the file keeps its size and only its contents can
         // give it away.
         bytes.replace(0, 2000, std::string(2000, 'x'));
         WriteText(d + "/sfx/l2/bang.mp3", bytes);
       },
       "does not begin with an MP3 frame"},
      {"garbage in front", "sfx/l2/shield.mp3",
       [](const std::string& d) { WriteText(d + "/sfx/l2/shield.mp3", "junk" + ReadAll(d + "/sfx/l2/shield.mp3")); },
       "does not begin with an MP3 frame"},
      {"a hole in the middle", "sfx/l1/walk.mp3",
       [](const std::string& d) {
         std::string bytes = ReadAll(d + "/sfx/l1/walk.mp3");
         // The zeros are inserted, not written over anything: all of the sound's own bytes are
         // still there, 1500 before the gap and the rest after it.
         WriteText(d + "/sfx/l1/walk.mp3", bytes.substr(0, 1500) + std::string(4096, '\0') + bytes.substr(1500));
       },
       "damaged: decoding fails after 79 ms of 180"},
      {"another sound's length", "sfx/l1/land.mp3",
       [](const std::string& d) {
         // The replacement is itself a sound from the pack, so only its length tells: at 44100
         // frames a second, 300 ms are 13230 frames, while 15435 are 350 ms.
         fs::copy_file(d + "/sfx/l1/jump1.mp3", d + "/sfx/l1/land.mp3", fs::copy_options::overwrite_existing);
       },
       "15435 frames, must be 13230 (300 ms)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps one case's damage out of the next, which the demand below that
    // all other files pass depends on.
    const std::string dir = CopyOfPack("broken");
    c.breakIt(dir);
    std::vector<CheckResult> results;
    EXPECT_FALSE(CheckPack(dir, &results));
    for (const CheckResult& r : results) {
      if (r.file == c.file) {
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.detail.find(c.reason), std::string::npos) << r.detail;
      } else {
        EXPECT_TRUE(r.ok) << r.file << ": " << r.detail;
      }
    }
  }
}

TEST(PackCheck, NamesDifferingOnlyInCaseAreFoundAsTheGameFindsThem) {
  const std::string dir = CopyOfPack("cased");
  fs::rename(dir + "/intro", dir + "/Intro");
  // The directory already has its new name here, so the path must use it.
  fs::rename(dir + "/Intro/bgstart.tga", dir + "/Intro/BGSTART.TGA");
  fs::rename(dir + "/sfx/l2/bang.mp3", dir + "/sfx/l2/Bang.MP3");
  std::vector<CheckResult> results;
  EXPECT_TRUE(CheckPack(dir, &results));
}

TEST(PackBuild, SameInputGivesTheSameBytes) {
  const std::string again = ScratchDirectory("again");
  ASSERT_TRUE(BuildPack(again));
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(BuiltPack())) {
    // The recursive walk yields directories as well, which have no bytes to compare and must not
    // be counted.
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), BuiltPack()).string();
    SCOPED_TRACE(relative);
    ++files;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
    EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll(again + "/" + relative));
  }
  EXPECT_EQ(files, 54 + 26 + 25);  // the files before, level 2's 26 pictures and level 1's 25 besides its screens
}

// The command itself: exit codes and the PNG of `show`.
TEST(PackTool, CommandsReportThroughTheirExitCodes) {
  const std::string tool = std::string(MEZRIN_BINARY_DIR) + "/tools/mezrin-data/mezrin-data";
  const std::string broken = CopyOfPack("broken-command");
  fs::remove(broken + "/coltab.dat");
  const std::string png = ScratchDirectory("show") + "/text.png";
  auto run = [](const std::string& command) {
    // std::system returns a wait status, not an exit code, so it has to be unpacked. The -1 for an
    // abnormal end equals none of the codes expected below.
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(tool + " check " + BuiltPack()), 0);
  EXPECT_EQ(run(tool + " check " + broken), 1);
  EXPECT_EQ(run(tool + " show " + BuiltPack() + "/text.tga " + png), 0);
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(ReadAll(png).substr(1, 3), "PNG");
  // The colour table was removed from this copy above, so the input cannot be read.
  EXPECT_EQ(run(tool + " show " + broken + "/coltab.dat " + png + ".2"), 1);
  EXPECT_EQ(run(tool + " preview-sky " + BuiltPack() + " " + png + ".sky 3"), 0);
  EXPECT_EQ(ReadAll(png + ".sky").substr(1, 3), "PNG");
  // Removed only now, so that the earlier check ran with the colour table alone missing.
  fs::remove(broken + "/level2/background.tga");
  EXPECT_EQ(run(tool + " preview-sky " + broken + " " + png + ".sky2"), 1);
  // An unknown command has a code of its own, apart from the 1 of a failed check or unreadable
  // input.
  EXPECT_EQ(run(tool + " frobnicate"), 2);
}

}  // namespace
