// One default pack, built once per test program into the build tree, that
// the tests read and (in copies) break.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pack_build.h"

// A scratch directory below the build tree, emptied first.
inline std::string ScratchDirectory(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(MEZRIN_BINARY_DIR) / "tools-test-scratch" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The directory of a freshly built default pack; built on first use.
inline const std::string& BuiltPack() {
  static const std::string dir = [] {
    std::string built = ScratchDirectory("pack");
    EXPECT_TRUE(BuildPack(built));
    return built;
  }();
  return dir;
}
