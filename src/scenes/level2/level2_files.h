// Level 2's pictures in the data pack: the sky, the rocks and the star gate.
// Each colour picture that is drawn turned and blended has a grey picture of
// the same size beside it, merged in as its alpha.
#pragma once

#include "core/data_files.h"

enum Level2FileIndex : int32_t {
  kLevel2Background,
  kLevel2BackgroundAlpha,
  kLevel2Rock1,  // rock k + 1 is kLevel2Rock1 + k, its alpha kLevel2RockAlpha1 + k
  kLevel2Rock10 = kLevel2Rock1 + 9,
  kLevel2RockAlpha1,
  kLevel2RockAlpha10 = kLevel2RockAlpha1 + 9,
  kLevel2StargateGlow,
  kLevel2StargateGlowAlpha,
  kLevel2Stargate,
  kLevel2StargateAlpha,
  kLevel2FileCount,
};

// The sky is looked up through the sphere table, which reads columns of a
// 2048-pixel row and rows down to 1914; the alpha is read as a whole screen.
inline constexpr int32_t kPanoramaWidth = 2048;
inline constexpr int32_t kPanoramaMinRows = 1915;

inline constexpr DataFile kLevel2Files[kLevel2FileCount] = {
    {"level2/background.tga", DataKind::kTgaColour, kPanoramaWidth, kPanoramaMinRows, false, 0, 0, 1, false, true},
    {"level2/backgrounda.tga", DataKind::kTgaGrey, 800, 600, true},
    {"level2/rock1.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock2.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock3.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock4.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock5.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock6.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock7.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock8.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock9.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock10.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/rock1a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock2a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock3a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock4a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock5a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock6a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock7a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock8a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock9a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/rock10a.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/stargate_lite.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/stargate_litea.tga", DataKind::kTgaGrey, 1, 1, false},
    {"level2/stargate.tga", DataKind::kTgaColour, 1, 1, false},
    {"level2/stargatea.tga", DataKind::kTgaGrey, 1, 1, false},
};

// The alpha picture that must match a colour picture's size, or -1.
constexpr int32_t Level2AlphaOf(int32_t index) {
  if (index >= kLevel2Rock1 && index <= kLevel2Rock10) return index - kLevel2Rock1 + kLevel2RockAlpha1;
  if (index == kLevel2StargateGlow) return kLevel2StargateGlowAlpha;
  if (index == kLevel2Stargate) return kLevel2StargateAlpha;
  return -1;
}
