// The intro's pictures in the data pack.
#pragma once

#include "core/data_files.h"

enum IntroFileIndex : int32_t {
  kIntroTitle,
  kIntroStarColours,
  kIntroRevealMask,
  kIntroScrollStrip,
  kIntroStartPicture,
  kIntroFileCount,
};

inline constexpr DataFile kIntroFiles[kIntroFileCount] = {
    {"intro/intro.tga", DataKind::kTgaColour, 800, 600, true},
    {"intro/starcol.tga", DataKind::kTgaColour, 800, 600, true},
    {"intro/mask.tga", DataKind::kTgaGrey, 800, 600, true},
    // The strip scrolls round: it needs at least one screen width and two pixels.
    {"intro/scroll.tga", DataKind::kTgaColour, 1802, 20, false},
    {"intro/bgstart.tga", DataKind::kTgaColour, 800, 600, true},
};
