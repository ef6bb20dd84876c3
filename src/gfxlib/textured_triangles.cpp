// Perspective-correct textured triangles: u/depth, v/depth and 1/depth are
// interpolated linearly down the edges in double precision and along each
// span in 16.16 fixed point, and divided back per pixel.
#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/control_block.h"
#include "core/numeric.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/triangles.h"

namespace {

constexpr int32_t W = kScreenWidth;
constexpr int32_t H = kScreenHeight;

// The values of one edge at the current row.
struct Side {
  double x, uz, vz, iz;
};

void Advance(Side* side, const Side& gradient, double rows = 1.0) {
  side->x += gradient.x * rows;
  side->uz += gradient.uz * rows;
  side->vz += gradient.vz * rows;
  side->iz += gradient.iz * rows;
}

struct Corner {
  Side values;  // x as the screen column, uz, vz, iz
  int32_t y;
};

Corner WorkingValues(const TriangleVertex& vertex, const Image& texture) {
  // In double from the start: a float product would round u = 0.7 across a
  // texel border (0.7f * 5 is 3.5 in float, just below it in double).
  double iz = 1.0 / vertex.depth;
  double u = vertex.u, v = vertex.v;
  return {{static_cast<double>(vertex.x), u * (texture.width - 1) * iz, v * (texture.height - 1) * iz, iz}, vertex.y};
}

// The change per row from one corner to a lower one; none on a flat edge.
Side Gradient(const Corner& from, const Corner& to) {
  double rows = static_cast<double>(int64_t{to.y} - from.y);
  if (rows < 1.0) return {0, 0, 0, 0};
  return {(to.values.x - from.values.x) / rows, (to.values.uz - from.values.uz) / rows,
          (to.values.vz - from.values.vz) / rows, (to.values.iz - from.values.iz) / rows};
}

// Half a pixel across and half a texel into the texture.
Side Start(const Corner& corner) {
  const Side& v = corner.values;
  return {v.x + 0.5, v.uz + 0.5 * v.iz, v.vz + 0.5 * v.iz, v.iz};
}

void Span(const Side& a, const Side& b, int64_t row, uint8_t blend, const Image* texture) {
  DrawTexturedSpan(a.x, b.x, a.uz, b.uz, a.vz, b.vz, a.iz, b.iz, static_cast<int32_t>(row * W), blend, texture);
}

inline uint32_t BlendTexel(uint32_t screen, uint32_t texel) {
  uint32_t a = texel >> 25;
  const uint8_t* picture = ColourRow(127 - static_cast<int>(a));
  const uint8_t* colour = ColourRow(static_cast<int>(a));
  uint32_t blue = (picture[screen & 0xFF] + colour[texel & 0xFF]) & 0xFF;
  uint32_t green = (picture[(screen >> 8) & 0xFF] + colour[(texel >> 8) & 0xFF]) & 0xFF;
  uint32_t red = (picture[(screen >> 16) & 0xFF] + colour[(texel >> 16) & 0xFF]) & 0xFF;
  return (screen & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

#if defined(__SSE2__)
// Four blends with the rounded table's rule in 16-bit lanes: each channel c
// weighed by w is (c * w + 63) / 127, the division a multiply by 33027 and a
// shift of 22 (exact up to 32448). The screen's top byte stays.
inline __m128i BlendFourRounded(__m128i screen, __m128i texels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_srli_epi32(texels, 25);
  const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(alpha, alpha), _mm_packs_epi32(alpha, alpha));
  const __m128i aLow = _mm_unpacklo_epi32(pairs, pairs), aHigh = _mm_unpackhi_epi32(pairs, pairs);
  const __m128i full = _mm_set1_epi16(127), round = _mm_set1_epi16(63);
  const __m128i magic = _mm_set1_epi16(static_cast<short>(33027));
  auto weigh = [&](__m128i channels, __m128i weights) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(channels, weights), round), magic), 6);
  };
  const __m128i byte = _mm_set1_epi16(0xFF);
  const __m128i low = _mm_and_si128(_mm_add_epi16(weigh(_mm_unpacklo_epi8(screen, zero), _mm_sub_epi16(full, aLow)),
                                                  weigh(_mm_unpacklo_epi8(texels, zero), aLow)),
                                    byte);
  const __m128i high = _mm_and_si128(_mm_add_epi16(weigh(_mm_unpackhi_epi8(screen, zero), _mm_sub_epi16(full, aHigh)),
                                                   weigh(_mm_unpackhi_epi8(texels, zero), aHigh)),
                                     byte);
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(top, _mm_packus_epi16(low, high)), _mm_and_si128(screen, top));
}
#endif

struct SpanWalk {
  const uint32_t* texels;
  int32_t stride, maxColumn, maxRow;
  uint32_t* screen;
  uint32_t startU, startV, startZ, du, dv, dz;  // 16.16

#if defined(__SSE2__)
  // Depth 1 and the rounded table: four texels a step, and a step whose four
  // texels have no weight leaves the screen as it is.
  void RunRounded(int64_t first, int64_t last) const {
    uint32_t u = startU, v = startV;
    int64_t column = first;
    auto next = [&]() {
      size_t row = static_cast<size_t>(std::clamp(static_cast<int32_t>(v) >> 16, 0, maxRow));
      int t = static_cast<int>(texels[row * stride + std::clamp(static_cast<int32_t>(u) >> 16, 0, maxColumn)]);
      u += du;
      v += dv;
      return t;
    };
    for (; column + 3 <= last; column += 4) {
      // Gathered in registers: four stores read back as one would stall.
      const int t0 = next(), t1 = next(), t2 = next(), t3 = next();
      const __m128i four = _mm_setr_epi32(t0, t1, t2, t3);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(four, 25), _mm_setzero_si128())) == 0xFFFF) continue;
      __m128i* at = reinterpret_cast<__m128i*>(screen + column);
      _mm_storeu_si128(at, BlendFourRounded(_mm_loadu_si128(at), four));
    }
    SpanWalk rest = *this;
    rest.startU = u;
    rest.startV = v;
    rest.Run<true, true>(column, last);
  }
#endif

  template <bool kBlend, bool kUnitDepth>
  void Run(int64_t first, int64_t last) const {
    uint32_t u = startU, v = startV, z = startZ;
    for (int64_t column = first; column <= last; ++column, u += du, v += dv, z += dz) {
      int32_t tx, ty;
      if constexpr (kUnitDepth) {
        tx = static_cast<int32_t>(u) >> 16;
        ty = static_cast<int32_t>(v) >> 16;
      } else {
        int32_t depth = static_cast<int32_t>(z);
        // 1/depth at or below zero is a point at or behind the eye: nothing to show.
        if (depth <= 0) continue;
        tx = static_cast<int32_t>(u) / depth;
        ty = static_cast<int32_t>(v) / depth;
      }
      size_t row = static_cast<size_t>(std::clamp(ty, 0, maxRow));
      uint32_t texel = texels[row * stride + std::clamp(tx, 0, maxColumn)];
      if constexpr (kBlend)
        screen[column] = BlendTexel(screen[column], texel);
      else if (texel != 0)
        screen[column] = texel;
    }
  }
};

}  // namespace

void DrawTexturedTriangle(const TexturedTriangle* triangle, uint8_t blend) {
  DrawTexturedTriangleRows(triangle, blend, 0, H);
}

void DrawTexturedTriangleRows(const TexturedTriangle* triangle, uint8_t blend, int32_t firstRow, int32_t endRow) {
  firstRow = std::max(firstRow, 0);
  endRow = std::min(endRow, H);
  const Image* texture = triangle->texture;
  if (texture == nullptr || !HasWordPixels(*texture) || (blend != 0 && ColourTable == nullptr)) return;
  Corner p0 = WorkingValues(*triangle->first, *texture);
  Corner p1 = WorkingValues(*triangle->second, *texture);
  Corner p2 = WorkingValues(*triangle->third, *texture);
  if (p0.y > p1.y) std::swap(p0, p1);
  if (p1.y > p2.y) std::swap(p1, p2);
  if (p0.y > p1.y) std::swap(p0, p1);
  Side g01 = Gradient(p0, p1), g12 = Gradient(p1, p2), g02 = Gradient(p0, p2);

  Side shortSide = Start(p0), longSide = Start(p0);
  int64_t y = p0.y;
  if (y < 0) {
    // Rows above the screen are not drawn; the sides pass them in one move.
    int64_t skipped = std::min<int64_t>(p1.y, 0) - y;
    Advance(&shortSide, g01, static_cast<double>(skipped));
    Advance(&longSide, g02, static_cast<double>(skipped));
    y += skipped;
  }
  // The rows of the screen above the band are stepped through one by one as
  // when the whole triangle is drawn: the sides then hold the same values.
  for (; y < p1.y; ++y) {
    if (y >= endRow) return;
    Advance(&shortSide, g01);
    Advance(&longSide, g02);
    if (y >= firstRow) Span(shortSide, longSide, y, blend, texture);
  }
  if (p0.y == p1.y) {
    shortSide = Start(p1);
    longSide = Start(p0);
  }
  y = p1.y;
  if (y < 0) {
    Advance(&shortSide, g12, static_cast<double>(-y));
    Advance(&longSide, g02, static_cast<double>(-y));
    y = 0;
  }
  for (; y < p2.y; ++y) {
    if (y >= endRow) return;
    Advance(&shortSide, g12);
    Advance(&longSide, g02);
    if (y >= firstRow) Span(shortSide, longSide, y, blend, texture);
  }
}

void DrawTexturedSpan(double xa, double xb, double uza, double uzb, double vza, double vzb, double iza, double izb,
                      int32_t rowStart, uint8_t blend, const Image* texture) {
  if (xb < xa) {
    std::swap(xa, xb);
    std::swap(uza, uzb);
    std::swap(vza, vzb);
    std::swap(iza, izb);
  }
  double len = xb - xa;
  if (!(len > 0 && xb > 0 && xa < W)) return;
  double duz = (uzb - uza) / len, dvz = (vzb - vza) / len, diz = (izb - iza) / len;
  int64_t first = SaturatingTrunc(xa);
  int64_t last = std::min<int64_t>(first + SaturatingTrunc(len), W - 1);
  if (first < 0) {
    uza += -xa * duz;
    vza += -xa * dvz;
    iza += -xa * diz;
    first = 0;
  }
  // 16.16 values step with the wrap of 32-bit integers, never undefined.
  uint32_t u = static_cast<uint32_t>(SaturatingTrunc(uza * 65536));
  uint32_t v = static_cast<uint32_t>(SaturatingTrunc(vza * 65536));
  uint32_t z = static_cast<uint32_t>(SaturatingTrunc(iza * 65536));
  uint32_t du = static_cast<uint32_t>(SaturatingTrunc(duz * 65536));
  uint32_t dv = static_cast<uint32_t>(SaturatingTrunc(dvz * 65536));
  uint32_t dz = static_cast<uint32_t>(SaturatingTrunc(diz * 65536));
  SpanWalk walk{ImageWords(*texture),
                texture->width,
                texture->width - 1,
                texture->height - 1,
                FrameBuffer + rowStart,
                u,
                v,
                z,
                du,
                dv,
                dz};
  // Depth 1 all along (every rotated image): Z is exactly 1.0 in 16.16 and
  // the division is a shift; clamping at column 0 hides that a negative value
  // rounds down instead of toward zero.
  bool unitDepth = dz == 0 && z == 65536;
#if defined(__SSE2__)
  if (blend != 0 && unitDepth && ColourTableIsRounded()) return walk.RunRounded(first, last);
#endif
  if (blend != 0 && unitDepth)
    walk.Run<true, true>(first, last);
  else if (blend != 0)
    walk.Run<true, false>(first, last);
  else if (unitDepth)
    walk.Run<false, true>(first, last);
  else
    walk.Run<false, false>(first, last);
}
