// Every file description the pack is checked against: the shell's and each
// scene's. A scene adds its table here once the generator makes its files.
#pragma once

#include <cstddef>
#include <iterator>

#include "core/data_files.h"
#include "scenes/intro/intro_files.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level2/level2_files.h"
#include "shell/shell_files.h"

struct PackScene {
  const char* name;
  const DataFile* files;
  size_t count;
  // The alpha picture of file i that must have its size, or -1; none where no
  // file of the scene has one.
  int32_t (*alphaOf)(int32_t) = nullptr;
};

inline constexpr PackScene kPackScenes[] = {
    {"shell", kShellFiles, std::size(kShellFiles)},
    {"intro", kIntroFiles, std::size(kIntroFiles)},
    {"level1", kLevel1Files, std::size(kLevel1Files)},
    {"level2", kLevel2Files, std::size(kLevel2Files), Level2AlphaOf},
};
