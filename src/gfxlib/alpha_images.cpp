#include "gfxlib/alpha_images.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/render_threads.h"
#include "core/trace.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/triangles.h"

namespace {
// A rock's picture is drawn on one thread; the gate and its glow, many times
// larger, in bands.
constexpr int32_t kRotatedBandRows = 64;
// From twice its size a picture's pixels share their texels, and weighing each
// texel once beforehand costs less than weighing it for every pixel.
constexpr float kWeighedScale = 2.0f;
// The texels weighed for the picture being drawn, with room for the largest
// picture loaded with alpha.
std::vector<uint32_t> gWeighed;

// Room for a picture's weighed texels; without it the picture is drawn the
// unweighed way.
bool RoomToWeigh(size_t count) {
  if (gWeighed.capacity() >= count) return true;
  try {
    gWeighed.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
}  // namespace

void MergeAlpha(Image* image, const Image* alpha) {
  if (!HasWordPixels(*image)) return;
  const bool fits = alpha->pixels != nullptr && alpha->format == kImageBytes && alpha->width == image->width &&
                    alpha->height == image->height;
  // The picture collides whatever its alpha, so without a fitting one it is
  // drawn whole rather than left at weight 0, invisible but solid.
  if (!fits)
    TraceLog("MergeAlpha: an alpha picture of %d x %d does not fit its %d x %d picture; it stays opaque", alpha->width,
             alpha->height, image->width, image->height);
  const size_t count = static_cast<size_t>(image->width) * image->height;
  for (size_t n = 0; n < count; ++n) image->pixels[4 * n + 3] = fits ? alpha->pixels[n] : 0xFF;
  // Pictures with alpha are the ones drawn blended: room for weighing the
  // largest of them is made at load, not in the frame that first magnifies it.
  RoomToWeigh(count);
}

void DrawRotatedImage(int32_t x, int32_t y, float scale, float angle, const Image* image) {
  if (!HasWordPixels(*image)) return;
  const int32_t w = image->width, h = image->height;
  const int32_t halfW = w / 2, halfH = h / 2;
  const double s = scale;
  const double left = SaturatingTrunc(-halfW * s), right = SaturatingTrunc((w - halfW) * s);
  const double top = SaturatingTrunc(-halfH * s), bottom = SaturatingTrunc((h - halfH) * s);
  const double c = std::cos(static_cast<double>(angle)), sn = std::sin(static_cast<double>(angle));
  auto corner = [&](double cx, double cy, float u, float v) {
    return TriangleVertex{1.0f, SaturatingTrunc(cx * c - cy * sn) + x, SaturatingTrunc(cx * sn + cy * c) + y, u, v};
  };
  TriangleVertex topLeft = corner(left, top, 0.0f, 0.0f);
  TriangleVertex topRight = corner(right, top, 1.0f, 0.0f);
  TriangleVertex bottomLeft = corner(left, bottom, 0.0f, 1.0f);
  TriangleVertex bottomRight = corner(right, bottom, 1.0f, 1.0f);
  const TexturedTriangle first{&topLeft, &topRight, &bottomLeft, image};
  const TexturedTriangle second{&bottomLeft, &topRight, &bottomRight, image};
  const int32_t firstY = std::max(std::min({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y}), 0);
  const int32_t endY = std::min(std::max({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y}), kScreenHeight);
  const bool weighed =
      std::abs(scale) >= kWeighedScale && CanDrawWeighed(*image) && RoomToWeigh(static_cast<size_t>(w) * h);
  if (weighed) {
    gWeighed.resize(static_cast<size_t>(w) * h);
    WeighTexels(*image, gWeighed.data());
  }
  // A band draws both halves over its rows, in the same order as one thread
  // would: where their edges share a pixel the second still comes last.
  DrawInBands(firstY, endY, kRotatedBandRows, [&](int32_t firstRow, int32_t endRow) {
    if (weighed) {
      DrawWeighedTriangleRows(&first, gWeighed.data(), firstRow, endRow);
      DrawWeighedTriangleRows(&second, gWeighed.data(), firstRow, endRow);
      return;
    }
    DrawTexturedTriangleRows(&first, 1, firstRow, endRow);
    DrawTexturedTriangleRows(&second, 1, firstRow, endRow);
  });
}
