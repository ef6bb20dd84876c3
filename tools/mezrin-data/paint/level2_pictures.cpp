// BuildLevel2Pictures: the sky, its weights, the ten rocks and the star gate,
// each colour picture that is drawn turned and blended with its grey alpha
// picture of the same size.
#include "pack/pack_parts.h"
#include "paint/level2_gate.h"
#include "paint/level2_rocks.h"
#include "paint/level2_sky.h"
#include "scenes/level2/level2_files.h"

using paint::AlphaPicture;
using paint::SaveColourPicture;
using paint::SaveGreyPicture;

namespace {

bool SavePair(const std::string& packDir, int32_t colour, const AlphaPicture& picture) {
  return SaveColourPicture(packDir, kLevel2Files[colour], picture.colour) &&
         SaveGreyPicture(packDir, kLevel2Files[Level2AlphaOf(colour)], picture.alpha);
}

}  // namespace

bool BuildLevel2Pictures(const std::string& packDir) {
  if (!SaveColourPicture(packDir, kLevel2Files[kLevel2Background], PaintPanorama())) return false;
  if (!SaveGreyPicture(packDir, kLevel2Files[kLevel2BackgroundAlpha], PaintSkyWeights())) return false;
  for (int kind = 0; kind < kRockKinds; ++kind)
    if (!SavePair(packDir, kLevel2Rock1 + kind, PaintRock(kind))) return false;
  return SavePair(packDir, kLevel2StargateGlow, PaintGateGlow()) && SavePair(packDir, kLevel2Stargate, PaintGate());
}
