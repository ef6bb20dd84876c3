/*
 * Builds a small pack in a temporary directory and checks that the hash over a list of names
 * follows the bytes and the presence of those files, and ignores others beside them. The cases
 * share one directory: each changes one file, compares with the first hash and puts the file back,
 * so the next starts from the same pack. A separate test checks the list of names for the game
 * itself.
 */
#include "shell/pack_hash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Replaces whatever the file held, so empty bytes leave an existing file of length zero. A failed
// open ends only this helper, not the calling test.
void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(PackHash, TheGamesFilesAndOnlyThoseCount) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/mezrin-pack-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::vector<std::string> names = {"coltab.dat", "intro/intro.tga", "sfx/l1/walk.mp3"};
  Write(dir + "/coltab.dat", "table");
  Write(dir + "/intro/intro.tga", "title");
  Write(dir + "/sfx/l1/walk.mp3", "steps");
  const uint64_t original = HashPackFiles(dir, names);
  EXPECT_EQ(HashPackFiles(dir, names), original);

  struct Case {
    const char* what;
    const char* file;
    const char* bytes;  // null: remove the file
    bool counts;
  };
  const Case cases[] = {
      {"a picture changed by one byte", "intro/intro.tga", "titlf", true},
      {"a sound cut short", "sfx/l1/walk.mp3", "step", true},
      {"a file emptied", "coltab.dat", "", true},
      {"a file missing", "coltab.dat", nullptr, true},
      {"a file the game does not read", "readme.txt", "notes", false},
      {"a left-over picture", "intro/old.tga", "older", false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.file;
    std::string before;
    bool existed = std::filesystem::exists(path);
    if (existed) {
      FILE* f = std::fopen(path.c_str(), "rb");
      // Holds a whole file of this pack, five bytes at most; a file over 64 bytes would be
      // restored cut short.
      char buffer[64];
      before.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
      std::fclose(f);
    }
    if (c.bytes == nullptr)
      std::filesystem::remove(path);
    else
      Write(path, c.bytes);
    // A non-fatal check, so a failing case still reaches the restore below.
    EXPECT_EQ(HashPackFiles(dir, names) != original, c.counts) << c.what;
    if (existed)
      Write(path, before);
    else
      std::filesystem::remove(path);
  }
  ASSERT_EQ(HashPackFiles(dir, names), original);
  // An empty file and a missing one are not the same pack.
  Write(dir + "/coltab.dat", "");
  uint64_t empty = HashPackFiles(dir, names);
  std::filesystem::remove(dir + "/coltab.dat");
  EXPECT_NE(HashPackFiles(dir, names), empty);
  std::filesystem::remove_all(dir);
}

TEST(PackHash, TheGameReadsItsColourTableSoundsAndEveryScenesFiles) {
  std::vector<std::string> names = GamePackFiles();
  auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  EXPECT_TRUE(has("coltab.dat"));
  EXPECT_TRUE(has("text.tga"));
  EXPECT_TRUE(has("intro/intro.tga"));
  EXPECT_TRUE(has("level1/static.tga"));
  EXPECT_TRUE(has("sfx/l1/walk.mp3"));
  EXPECT_TRUE(has("sfx/intro/loop.mp3"));
  // An exact count: adding or dropping a sound means changing this number too.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".mp3"); }), 41);
}

}  // namespace
