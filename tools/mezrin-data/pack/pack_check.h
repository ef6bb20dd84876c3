// Checking a data pack, ours or one a user brings, against what the game
// reads: every file present and readable, every fixed size holding.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/data_files.h"

struct CheckResult {
  std::string file;  // as the game names it, below the pack directory
  bool ok = false;
  std::string detail;  // what was found, or what is wrong
};

// One result per file the game reads, in a fixed order. true when all are ok.
bool CheckPack(const std::string& packDir, std::vector<CheckResult>* results);

// Appends one result per file of a scene's description, in its order: TGA
// type and depth, the size, and for a sprite strip its frames and mask frame.
void CheckDataFiles(const std::string& packDir, const DataFile* files, size_t count, std::vector<CheckResult>* results);
