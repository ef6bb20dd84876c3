// BuildLevel2Pictures: the sky, its weights, the ten rocks and the star gate,
// each colour picture that is drawn turned and blended with its grey alpha
// picture of the same size.
#include <cstdio>

#include "level2_gate.h"
#include "level2_rocks.h"
#include "level2_sky.h"
#include "pack_parts.h"

namespace {

// The names the scene reads (its loader lower-cases them and looks below the pack).
constexpr const char* kBackground = "level2/background.tga";
constexpr const char* kBackgroundAlpha = "level2/backgrounda.tga";
constexpr const char* kGlow = "level2/stargate_lite.tga";
constexpr const char* kGlowAlpha = "level2/stargate_litea.tga";
constexpr const char* kGate = "level2/stargate.tga";
constexpr const char* kGateAlpha = "level2/stargatea.tga";

bool SavePair(const std::string& packDir, const char* colour, const char* alpha, const AlphaPicture& picture) {
  return SaveColourPicture(packDir, colour, picture.colour) && SaveGreyPicture(packDir, alpha, picture.alpha);
}

}  // namespace

bool BuildLevel2Pictures(const std::string& packDir) {
  if (!SaveColourPicture(packDir, kBackground, PaintPanorama())) return false;
  if (!SaveGreyPicture(packDir, kBackgroundAlpha, PaintSkyWeights())) return false;
  for (int kind = 0; kind < kRockKinds; ++kind) {
    char colour[32], alpha[32];
    std::snprintf(colour, sizeof colour, "level2/rock%d.tga", kind + 1);
    std::snprintf(alpha, sizeof alpha, "level2/rock%da.tga", kind + 1);
    if (!SavePair(packDir, colour, alpha, PaintRock(kind))) return false;
  }
  return SavePair(packDir, kGlow, kGlowAlpha, PaintGateGlow()) && SavePair(packDir, kGate, kGateAlpha, PaintGate());
}
