#include "gfxlib/triangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/control_block.h"
#include "core/numeric.h"
#include "gfxlib/frame_sides.h"

namespace {

constexpr int32_t kNoMinimum = 77777;
constexpr int32_t kNoMaximum = -77777;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The steps i in 0..count for which start + i * step lies in [0, limit): a
// shape far off the screen would otherwise walk millions of rows that change nothing.
void StepsInside(int64_t start, int64_t step, int64_t limit, int64_t count, int64_t* first, int64_t* last) {
  *first = 0;
  *last = count;
  if (step == 0) {
    if (start < 0 || start >= limit) *last = -1;
    return;
  }
  if (step > 0) {
    if (start < 0) *first = FloorDiv(-start + step - 1, step);
    *last = std::min(count, FloorDiv(limit - 1 - start, step));
  } else {
    int64_t down = -step;
    if (start >= limit) *first = FloorDiv(start - limit, down) + 1;
    *last = std::min(count, FloorDiv(start, down));
  }
}

// A turned corner plus the shape's position, held inside the int32 range.
int32_t Place(float offset, int32_t position) {
  int64_t placed = int64_t{SaturatingTrunc(offset)} + position;
  return static_cast<int32_t>(std::clamp<int64_t>(placed, INT32_MIN, INT32_MAX));
}

void Widen(int64_t row, int32_t x, int32_t* rowMin, int32_t* rowMax) {
  rowMin[row] = std::min(rowMin[row], x);
  rowMax[row] = std::max(rowMax[row], x);
}

// A row of one colour, four words a store: in the fly-in the grown ship's
// triangles cover much of the screen. Where the C library's wide characters
// are 32-bit words its fill of them takes the processor's widest stores.
void FillRow(uint32_t* at, int32_t n, uint32_t word) {
#if WCHAR_MAX > 0xFFFF
  if (n >= 32) {
    std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(word), static_cast<size_t>(n));
    return;
  }
#endif
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(word));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), four);
#endif
  for (; i < n; ++i) at[i] = word;
}

}  // namespace

void ScanTriangleEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* rowMin, int32_t* rowMax) {
  int64_t ax = std::llabs(int64_t{x0} - x1);
  int64_t ay = std::llabs(int64_t{y0} - y1);
  int64_t first, last;
  if (ax > ay) {
    int64_t step = (ay << 16) / ax;
    if (y0 > y1) step = -step;
    int64_t yf = (int64_t{y0} << 16) + 0x8000;
    int32_t xStep = x0 < x1 ? 1 : -1;
    StepsInside(yf, step, int64_t{H} << 16, ax, &first, &last);
    for (int64_t i = first; i <= last; ++i)
      Widen((yf + i * step) >> 16, static_cast<int32_t>(x0 + i * xStep), rowMin, rowMax);
  } else {
    int64_t step = ay != 0 ? (ax << 16) / ay : 0;
    if (x0 > x1) step = -step;
    int64_t xf = (int64_t{x0} << 16) + 0x8000;
    int32_t yStep = y0 < y1 ? 1 : -1;
    StepsInside(y0, yStep, H, ay, &first, &last);
    for (int64_t i = first; i <= last; ++i)
      Widen(y0 + i * yStep, static_cast<int32_t>((xf + i * step) >> 16), rowMin, rowMax);
  }
}

void FillTriangle(const Triangle* triangle, const RgbColour* colour) {
  uint32_t word = ColourWord(colour);
  auto* rowMin = static_cast<int32_t*>(std::malloc(H * sizeof(int32_t)));
  auto* rowMax = static_cast<int32_t*>(std::malloc(H * sizeof(int32_t)));
  if (rowMin != nullptr && rowMax != nullptr) {
    const TriangleVertex &a = *triangle->first, &b = *triangle->second, &c = *triangle->third;
    // The edges mark only rows between their corners: the rest of the
    // screen's rows need neither setting up nor a look (a ship or a gate
    // piece is a few dozen triangles a frame, each a few rows tall).
    const int32_t top = std::max({std::min({a.y, b.y, c.y}), 0});
    const int32_t bottom = std::min({std::max({a.y, b.y, c.y}), H - 1});
    if (top <= bottom) {
      std::fill(rowMin + top, rowMin + bottom + 1, kNoMinimum);
      std::fill(rowMax + top, rowMax + bottom + 1, kNoMaximum);
    }
    ScanTriangleEdge(a.x, a.y, b.x, b.y, rowMin, rowMax);
    ScanTriangleEdge(a.x, a.y, c.x, c.y, rowMin, rowMax);
    ScanTriangleEdge(b.x, b.y, c.x, c.y, rowMin, rowMax);
    for (int32_t y = top; y <= bottom; ++y) {
      if (rowMin[y] == kNoMinimum || rowMax[y] == kNoMaximum) continue;
      int32_t left = std::max(rowMin[y], 0), right = std::min(rowMax[y], W - 1);
      if (left <= right) FillRow(FrameBuffer + y * W + left, right - left + 1, word);
    }
  }
  std::free(rowMin);
  std::free(rowMax);
}

void DrawTriangleShape(const TriangleShape* shape, int32_t pivotX, int32_t pivotY, float scale, int32_t x, int32_t y,
                       float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  while (*shape != -1) {
    uint32_t word = static_cast<uint32_t>(*shape++);
    RgbColour colour{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    int32_t count = *shape++;
    for (int32_t n = 0; n < count; ++n, shape += 6) {
      TriangleVertex corners[3] = {};
      for (int k = 0; k < 3; ++k) {
        float dx = static_cast<float>(int64_t{shape[2 * k]} - pivotX) * scale;
        float dy = static_cast<float>(int64_t{shape[2 * k + 1]} - pivotY) * scale;
        corners[k].x = Place(dx * c - dy * s, x);
        corners[k].y = Place(dx * s + dy * c, y);
      }
      Triangle triangle{&corners[0], &corners[1], &corners[2]};
      FillTriangle(&triangle, &colour);
    }
  }
}
