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
// Copies of a picture drawn row by row together.
constexpr int kMostCopiesTogether = 4;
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
  const PicturePlace place{x, y, scale, angle};
  DrawRotatedCopies(image, &place, 1);
}

void DrawRotatedCopies(const Image* image, const PicturePlace* places, int count) {
  if (!HasWordPixels(*image)) return;
  // A later group blends over the earlier ones' finished rows, as drawing
  // the copies one by one does.
  for (; count > kMostCopiesTogether; places += kMostCopiesTogether, count -= kMostCopiesTogether)
    DrawRotatedCopies(image, places, kMostCopiesTogether);
  const int32_t w = image->width, h = image->height;
  const int32_t halfW = w / 2, halfH = h / 2;
  TriangleVertex corners[kMostCopiesTogether][4];
  TexturedTriangle halves[2 * kMostCopiesTogether];
  const TexturedTriangle* triangles[2 * kMostCopiesTogether];
  const uint32_t* weighed[2 * kMostCopiesTogether] = {};
  bool magnified[kMostCopiesTogether] = {};
  int32_t firstY = kScreenHeight, endY = 0;
  bool weigh = false;
  for (int i = 0; i < count; ++i) {
    const PicturePlace& at = places[i];
    const double s = at.scale;
    const double left = SaturatingTrunc(-halfW * s), right = SaturatingTrunc((w - halfW) * s);
    const double top = SaturatingTrunc(-halfH * s), bottom = SaturatingTrunc((h - halfH) * s);
    const double c = std::cos(static_cast<double>(at.angle)), sn = std::sin(static_cast<double>(at.angle));
    auto corner = [&](double cx, double cy, float u, float v) {
      return TriangleVertex{1.0f, SaturatingTrunc(cx * c - cy * sn) + at.x, SaturatingTrunc(cx * sn + cy * c) + at.y,
                            u, v};
    };
    TriangleVertex* k = corners[i];
    k[0] = corner(left, top, 0.0f, 0.0f);
    k[1] = corner(right, top, 1.0f, 0.0f);
    k[2] = corner(left, bottom, 0.0f, 1.0f);
    k[3] = corner(right, bottom, 1.0f, 1.0f);
    halves[2 * i] = {&k[0], &k[1], &k[2], image};
    halves[2 * i + 1] = {&k[2], &k[1], &k[3], image};
    triangles[2 * i] = &halves[2 * i];
    triangles[2 * i + 1] = &halves[2 * i + 1];
    firstY = std::min({firstY, k[0].y, k[1].y, k[2].y, k[3].y});
    endY = std::max({endY, k[0].y, k[1].y, k[2].y, k[3].y});
    magnified[i] =
        std::abs(at.scale) >= kWeighedScale && CanDrawWeighed(*image) && RoomToWeigh(static_cast<size_t>(w) * h);
    weigh = weigh || magnified[i];
  }
  if (weigh) {
    // One weighing serves every magnified copy.
    gWeighed.resize(static_cast<size_t>(w) * h);
    WeighTexels(*image, gWeighed.data());
    for (int i = 0; i < count; ++i)
      if (magnified[i]) weighed[2 * i] = weighed[2 * i + 1] = gWeighed.data();
  }
  // A band draws every half over its rows, in the same order as one thread
  // would: where their edges share a pixel the later one still comes last.
  DrawInBands(std::max(firstY, 0), std::min(endY, kScreenHeight), kRotatedBandRows,
              [&](int32_t firstRow, int32_t endRow) {
                DrawBlendedTrianglesRows(triangles, weighed, 2 * count, firstRow, endRow);
              });
}
