// A file the game appends lines to while the gallery's log rotation may move
// it away or cut it short at any time: the exhibitor's log and the visitor
// statistics.
#pragma once

#include <cstddef>
#include <string>

#include "core/file_system.h"

struct AppendingFile {
  std::string path;  // empty: closed
  int descriptor = -1;
  FileIdentity identity;
};

// False when `path` is a folder or cannot be opened for appending; the file
// is closed then.
bool OpenAppendingFile(const std::string& path, AppendingFile* file);
void CloseAppendingFile(AppendingFile* file);
// Writes every byte at the file's end. A file moved away is replaced by a new
// one at its path first; one cut short is written at its new end. False when
// the bytes could not all be written (no folder, a full disk).
bool AppendToFile(AppendingFile* file, const std::string& bytes);
