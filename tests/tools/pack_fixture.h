// The default pack, built once for all the test processes of one test
// program (ctest runs each test in a process of its own, many at a time),
// which the tests read and, in copies, break.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pack/pack_build.h"

inline std::filesystem::path ScratchRoot() { return std::filesystem::path(MEZRIN_BINARY_DIR) / "tools-test-scratch"; }

// A scratch directory of this process below the build tree, emptied first.
inline std::string ScratchDirectory(const std::string& name) {
  const std::filesystem::path dir = ScratchRoot() / ("run-" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Which generator made a pack: this test program's own size and time.
inline std::string GeneratorIdentity() {
  struct stat st;
  if (stat("/proc/self/exe", &st) != 0) return "unknown";
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// The directory of a default pack made by the code under test; the first
// process to ask builds it, under a lock, and the others wait and share it.
inline const std::string& BuiltPack() {
  static const std::string dir = [] {
    const std::filesystem::path root = ScratchRoot();
    std::filesystem::create_directories(root);
    const std::filesystem::path pack = root / "pack";
    const std::filesystem::path made = root / "pack.made-by";
    const int lock = open((root / "pack.lock").c_str(), O_CREAT | O_RDWR, 0644);
    EXPECT_GE(lock, 0);
    flock(lock, LOCK_EX);
    std::ifstream in(made);
    const std::string madeBy{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (madeBy != GeneratorIdentity()) {
      std::filesystem::remove(made);
      std::filesystem::remove_all(pack);
      std::filesystem::create_directories(pack);
      EXPECT_TRUE(BuildPack(pack.string()));
      std::ofstream(made) << GeneratorIdentity();
    }
    flock(lock, LOCK_UN);
    close(lock);
    return pack.string();
  }();
  return dir;
}

// Every scratch directory of this process goes when it ends.
inline const bool kScratchCleanup = [] {
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchRoot() / ("run-" + std::to_string(getpid())), ignored);
  });
  return true;
}();
