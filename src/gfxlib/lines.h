// One-pixel lines with Cohen-Sutherland clipping.
#pragma once

#include <cstdint>

#include "gfxlib/blit.h"

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour);
void DrawLineDotted(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour);
void DrawLineBlend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, uint8_t intensity);
void DrawLineBlendDotted(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, uint8_t intensity);
// 0 when a visible part remains (the values are moved onto it), -1 when none.
int ClipLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
int LineOutcode(int32_t x, int32_t y);
void ClipLineToEdge(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int code);
