// The shell's own picture in the data pack.
#pragma once

#include "core/data_files.h"

enum ShellFileIndex : int32_t {
  kShellTextImage,
  kShellFileCount,
};

inline constexpr DataFile kShellFiles[kShellFileCount] = {
    // The banner lines, 25 rows each: the calibration banner, level 2's end, level 1's hint.
    {"text.tga", DataKind::kTgaColour, 1, 75, false},
};
