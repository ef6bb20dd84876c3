/*
 * Joins a pack-relative name to the pack directory and creates the parent directories; existing
 * ones are no error, and the file itself is not created.
 */
#include "pack_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string PreparePackFile(const std::string& packDir, const std::string& relative) {
  const std::filesystem::path path = std::filesystem::path(packDir) / relative;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "mezrin-data: cannot create %s: %s\n", path.parent_path().c_str(), error.message().c_str());
    return std::string();
  }
  return path.string();
}
