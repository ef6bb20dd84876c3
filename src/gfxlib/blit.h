// Sprite blitters: rectangle copies into the FrameBuffer, clipped silently.
// w or h of -1 stands for the image's whole width or height.
#pragma once

#include <cstdint>

#include "core/image.h"

struct RgbColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

inline uint32_t ColourWord(const RgbColour* colour) {
  return (uint32_t{colour->red} << 16) | (uint32_t{colour->green} << 8) | colour->blue;
}

void BlitCopy(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy);
void BlitAdd(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy);
void BlitKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy, uint32_t key);
void PutPixel(int32_t x, int32_t y, uint32_t colour);
// Draws eight random flags first (always), then the octants whose flag is set.
void DrawNoisyCircle(int32_t cx, int32_t cy, int32_t radius, int32_t threshold, const RgbColour* colour);
