/*
 * Draws one-pixel lines into FrameBuffer, solid or mixed with the picture, plotting every pixel or
 * every second one. The drawing calls differ only in stride and in the lambda that WalkLine runs
 * for each pixel. WalkLine has ClipLine move the ends onto the screen first, so the lambdas index
 * the frame without checks. Blended lines also need ColourTable and RowOffsetTable filled
 * beforehand.
 */
#include "gfxlib/lines.h"

#include <utility>

#include "core/control_block.h"
#include "core/numeric.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/frame_sides.h"

namespace {

// Walks the clipped line along its major axis, the minor coordinate in 16.16
// starting exactly at the first endpoint. stride 2 plots every second pixel.
template <typename Plot>
void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t stride, Plot plot) {
  if (ClipLine(&x0, &y0, &x1, &y1) != 0) return;
  int32_t ax = x1 > x0 ? x1 - x0 : x0 - x1;
  int32_t ay = y1 > y0 ? y1 - y0 : y0 - y1;
  if (ax > ay) {
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    int32_t n = x1 - x0;
    // Truncating toward zero keeps the minor coordinate from passing the far end: from (0, 0) to
    // (4, 1) the step is 16384 and the rows are 0, 0, 0, 0, 1.
    int32_t step = n != 0 ? (y1 - y0) * 65536 / n : 0;
    int32_t y = y0 * 65536;
    for (int32_t i = 0; i <= n; i += stride, y += stride * step) plot(x0 + i, y >> 16, true);
  } else {
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    int32_t n = y1 - y0;
    // n is 0 when both ends are one pixel, which is then plotted once.
    int32_t step = n != 0 ? (x1 - x0) * 65536 / n : 0;
    int32_t x = x0 * 65536;
    for (int32_t i = 0; i <= n; i += stride, x += stride * step) plot(x >> 16, y0 + i, false);
  }
}

void SolidLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, int32_t stride) {
  uint32_t word = ColourWord(colour);
  WalkLine(x0, y0, x1, y1, stride, [word](int32_t x, int32_t y, bool) { FrameBuffer[y * W + x] = word; });
}

// Mixes weight k of the line colour with weight 127 - k of the picture; the
// bytes wrap in 8 bits and the picture's top byte stays.
void BlendLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, uint8_t intensity,
               int32_t stride) {
  if (ColourTable == nullptr) return;
  // Weights past 127 would read before the table's first row.
  int k = intensity > 127 ? 127 : intensity;
  const uint8_t* picture = ColourRow(127 - k);
  uint32_t cb = ColourRow(k)[colour->blue], cg = ColourRow(k)[colour->green], cr = ColourRow(k)[colour->red];
  WalkLine(x0, y0, x1, y1, stride, [=](int32_t x, int32_t y, bool xMajor) {
    // Both forms must give the same row start, so RowOffsetTable has to hold y * W.
    uint32_t* pixel = FrameBuffer + (xMajor ? RowOffsetTable[y] : y * W) + x;
    uint32_t old = *pixel;
    uint32_t blue = (picture[old & 0xFF] + cb) & 0xFF;
    uint32_t green = (picture[(old >> 8) & 0xFF] + cg) & 0xFF;
    uint32_t red = (picture[(old >> 16) & 0xFF] + cr) & 0xFF;
    *pixel = (old & 0xFF000000u) | (red << 16) | (green << 8) | blue;
  });
}

}  // namespace

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour) {
  SolidLine(x0, y0, x1, y1, colour, 1);
}

void DrawLineDotted(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour) {
  SolidLine(x0, y0, x1, y1, colour, 2);
}

void DrawLineBlend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, uint8_t intensity) {
  BlendLine(x0, y0, x1, y1, colour, intensity, 1);
}

void DrawLineBlendDotted(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RgbColour* colour, uint8_t intensity) {
  BlendLine(x0, y0, x1, y1, colour, intensity, 2);
}

int LineOutcode(int32_t x, int32_t y) {
  int code = 0;
  if (x < 0) code |= 8;
  if (x >= W) code |= 4;
  if (y < 0) code |= 1;
  if (y >= H) code |= 2;
  return code;
}

// Slides one end along the line's slope: with dx 20 and dy 10, (-10, 0) under code 8 lands on (0,
// 5).
void ClipLineToEdge(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int code) {
  if (code & 4) {
    *y = SaturatingTrunc(*y + (double{W - 1} - *x) * (1.0 / dx) * dy);
    *x = W - 1;
  }
  if (code & 8) {
    *y = SaturatingTrunc(*y + (-static_cast<double>(*x)) * (1.0 / dx) * dy);
    *x = 0;
  }
  // code still describes the end before any column move, so this can push it out again: (-10, -2)
  // with dx and dy 20 goes to (0, 8), then (-8, 0), and ClipLine's next pass returns it to (0, 8).
  if (code & 1) {
    *x = SaturatingTrunc(*x + (-static_cast<double>(*y)) * (1.0 / dy) * dx);
    *y = 0;
  }
  if (code & 2) {
    *x = SaturatingTrunc(*x + (double{H - 1} - *y) * (1.0 / dy) * dx);
    *y = H - 1;
  }
}

int ClipLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  // Taken once from the unclipped ends; the wrap of far-apart ends is defined, not undefined.
  int32_t dx = static_cast<int32_t>(static_cast<uint32_t>(*x1) - static_cast<uint32_t>(*x0));
  int32_t dy = static_cast<int32_t>(static_cast<uint32_t>(*y1) - static_cast<uint32_t>(*y0));
  for (int pass = 0; pass < 3; ++pass) {
    int c0 = LineOutcode(*x0, *y0), c1 = LineOutcode(*x1, *y1);
    if ((c0 | c1) == 0) return 0;
    // Past this test a set bit belongs to one end only, so the ends differ on that axis and
    // ClipLineToEdge has a nonzero divisor.
    if ((c0 & c1) != 0) return -1;
    if (c0 != 0) ClipLineToEdge(x0, y0, dx, dy, c0);
    c0 = LineOutcode(*x0, *y0);
    c1 = LineOutcode(*x1, *y1);
    if ((c0 | c1) == 0) return 0;
    if ((c0 & c1) != 0) return -1;
    if (c1 != 0) ClipLineToEdge(x1, y1, dx, dy, c1);
  }
  // The ends may already have been moved, so they no longer describe the caller's line.
  return -1;
}
