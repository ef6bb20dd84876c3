// The sky passes written the plain way, straight from their rules: the sky
// through the sphere table and the panorama, pixel by pixel, and the smear
// one byte at a time. The game's passes must give the same bytes.
#pragma once

#include <cstdint>

#include "core/control_block.h"
#include "gfxlib/colour_table.h"
#include "scenes/level2/level2_background.h"
#include "scenes/level2/level2_state.h"

// Bits 8 to 15 of the old pixel pick a displacement that shifts the place read in the sphere
// table, so the sky bends with what was drawn there before. An old value of 0x123456 takes
// DisplacementTable[0x34]. The sphere table's entry is itself an index into the panorama, which is
// why an unfit panorama gives 0 and is not read.
inline uint32_t PlainSkyPixel(int32_t ox, int32_t oy, int32_t x, int32_t y, uint32_t old) {
  const Level2Images& p = Level2Pictures;
  const uint32_t k = p.sphereTable[(oy + y) * kSphereColumns + ox + x + DisplacementTable[(old >> 8) & 0xFF]];
  return HasWordPixels(p.background) && p.background.width == 2048 && p.background.height >= 1915
             ? ImageWords(p.background)[k]
             : 0;
}

inline void PlainDrawSpaceBackground() {
  BuildDisplacementTable();
  int32_t ox, oy;
  SkyWindowOrigin(&ox, &oy);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      uint32_t& pixel = FrameBuffer[y * kScreenWidth + x];
      // Each pixel depends on no old value but its own, so it can be replaced in place.
      pixel = PlainSkyPixel(ox, oy, x, y, pixel);
    }
}

inline void PlainBlendSpaceBackground() {
  const Level2Images& p = Level2Pictures;
  BuildDisplacementTable();
  int32_t ox, oy;
  SkyWindowOrigin(&ox, &oy);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      uint32_t& pixel = FrameBuffer[y * kScreenWidth + x];
      const uint32_t old = pixel, sky = PlainSkyPixel(ox, oy, x, y, old);
      // The two weights add up to 127: an alpha of 100 takes the old colour from row 27 and the
      // sky from row 100. Without a usable alpha picture the sky gets row 0.
      const int a = p.alphaUsable ? p.backgroundAlpha.pixels[y * p.backgroundAlpha.width + x] : 0;
      uint32_t out = old & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        out |= ((ColourRow(127 - a)[(old >> shift) & 0xFF] + ColourRow(a)[(sky >> shift) & 0xFF]) & 0xFFu) << shift;
      pixel = out;
    }
}

// The frame is smeared in place, so the left and upper neighbours are already smeared when read
// and the right and lower ones are not; another scan order would give other bytes. The outermost
// pixels are read but not written.
inline void PlainSmearFrame() {
  for (int32_t y = 1; y < kScreenHeight - 1; ++y)
    for (int32_t x = 1; x < kScreenWidth - 1; ++x) {
      uint32_t* p = FrameBuffer + y * kScreenWidth + x;
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8)
        out |= ((((p[-1] >> shift) & 0xFF) + ((p[1] >> shift) & 0xFF) + ((p[-kScreenWidth] >> shift) & 0xFF) +
                 ((p[kScreenWidth] >> shift) & 0xFF)) /
                4)
               << shift;
      *p = out;
    }
}
