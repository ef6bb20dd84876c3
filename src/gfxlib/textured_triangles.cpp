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
#include "core/wide_vectors.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/frame_sides.h"
#include "gfxlib/textured_spans_avx2.h"
#include "gfxlib/triangles.h"

namespace {

// The picture's steps along a span (16.16, both axes together) up to which
// it is walked texel run by texel run: half a texel a pixel and less.
constexpr int64_t kRunStride = 0x8000;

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
// Each channel c weighed by w is (c * w + 63) / 127, the division a multiply
// by 33027 and a shift of 22 (exact up to 32448).
inline __m128i WeighLanes(__m128i channels, __m128i weights) {
  const __m128i product = _mm_add_epi16(_mm_mullo_epi16(channels, weights), _mm_set1_epi16(63));
  return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<short>(33027))), 6);
}

// Four blends with the rounded table's rule in 16-bit lanes. The screen's top
// byte stays.
inline __m128i BlendFourRounded(__m128i screen, __m128i texels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_srli_epi32(texels, 25);
  const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(alpha, alpha), _mm_packs_epi32(alpha, alpha));
  const __m128i aLow = _mm_unpacklo_epi32(pairs, pairs), aHigh = _mm_unpackhi_epi32(pairs, pairs);
  const __m128i full = _mm_set1_epi16(127);
  const __m128i byte = _mm_set1_epi16(0xFF);
  const __m128i low =
      _mm_and_si128(_mm_add_epi16(WeighLanes(_mm_unpacklo_epi8(screen, zero), _mm_sub_epi16(full, aLow)),
                                  WeighLanes(_mm_unpacklo_epi8(texels, zero), aLow)),
                    byte);
  const __m128i high =
      _mm_and_si128(_mm_add_epi16(WeighLanes(_mm_unpackhi_epi8(screen, zero), _mm_sub_epi16(full, aHigh)),
                                  WeighLanes(_mm_unpackhi_epi8(texels, zero), aHigh)),
                    byte);
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(top, _mm_packus_epi16(low, high)), _mm_and_si128(screen, top));
}

// The weight a pixel keeps and the share a texel adds, in the 16-bit lanes
// of two pixels (blue, green, red, top): the top lane keeps the screen's byte
// whole (weighed by 127) and adds nothing.
struct TexelShare {
  __m128i keep, share;
};

inline TexelShare ShareOf(uint32_t texel) {
  const short a = static_cast<short>(texel >> 25);
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(texel & 0xFFFFFFu)), _mm_setzero_si128());
  const __m128i topLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i rest = _mm_set1_epi16(static_cast<short>(127 - a));
  const __m128i keep = _mm_or_si128(_mm_andnot_si128(topLanes, rest), _mm_and_si128(topLanes, _mm_set1_epi16(127)));
  return {keep, WeighLanes(colour, _mm_set1_epi16(a))};
}

// Two pixels in the low half: each channel weighed by what it keeps, plus the
// texel's share. The two parts never add up past 255.
inline __m128i BlendPair(__m128i pair, const TexelShare& t) {
  return _mm_add_epi16(WeighLanes(_mm_unpacklo_epi8(pair, _mm_setzero_si128()), t.keep), t.share);
}

// n pixels under one texel, with the rounded table's rule.
inline void BlendRunRounded(uint32_t* at, int64_t n, uint32_t texel) {
  const uint32_t a = texel >> 25;
  if (a == 0) return;
  int64_t i = 0;
  if (a == 127) {
    // Whole weight: the texel's colour under the screen's top byte.
    for (; i < n; ++i) at[i] = (at[i] & 0xFF000000u) | (texel & 0xFFFFFFu);
    return;
  }
  const TexelShare t = ShareOf(texel);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    __m128i* four = reinterpret_cast<__m128i*>(at + i);
    const __m128i screen = _mm_loadu_si128(four);
    const __m128i low = BlendPair(screen, t);
    const __m128i high = _mm_add_epi16(WeighLanes(_mm_unpackhi_epi8(screen, zero), t.keep), t.share);
    _mm_storeu_si128(four, _mm_packus_epi16(low, high));
  }
  if (i + 2 <= n) {
    __m128i* two = reinterpret_cast<__m128i*>(at + i);
    const __m128i low = BlendPair(_mm_loadl_epi64(two), t);
    _mm_storel_epi64(two, _mm_packus_epi16(low, low));
    i += 2;
  }
  if (i < n) {
    const __m128i low = BlendPair(_mm_cvtsi32_si128(static_cast<int>(at[i])), t);
    at[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(low, low)));
  }
}

#endif

// How many steps of one span's delta (16.16, at most half a texel) stay on
// the texel of a value, the first included: the step count until value +
// k * delta leaves it, as the 32-bit walk meets it (a wrap past the top of
// the range is a texel border too). The division is a multiply by the
// delta's reciprocal, exact for every count below 0x18000 * 0x8000 < 2^32.
static_assert(kRunStride <= 0x8000, "the reciprocal is exact for steps up to half a texel");
struct TexelSteps {
  uint32_t magnitude;
  uint64_t reciprocal;
  bool forward;

  explicit TexelSteps(int32_t delta)
      : magnitude(delta < 0 ? 0u - static_cast<uint32_t>(delta) : static_cast<uint32_t>(delta)),
        reciprocal(magnitude == 0 ? 0 : (uint64_t{1} << 32) / magnitude + 1),
        forward(delta > 0) {}

  int64_t From(uint32_t value) const {
    if (magnitude == 0) return INT64_MAX;
    const uint32_t into = value & 0xFFFFu;  // past the texel's start
    if (forward) return static_cast<int64_t>(((0x10000u - into + magnitude - 1u) * reciprocal) >> 32);
    return static_cast<int64_t>((into * reciprocal) >> 32) + 1;
  }
};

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

  // Depth 1, the rounded table and a picture magnified so that a texel
  // covers several pixels of the row: each run of pixels on one texel takes
  // its texel once, and a run without weight is passed over.
  void RunRoundedInRuns(int64_t first, int64_t last) const {
    uint32_t u = startU, v = startV;
    const TexelSteps stepsU(static_cast<int32_t>(du)), stepsV(static_cast<int32_t>(dv));
    for (int64_t column = first; column <= last;) {
      const int32_t tu = static_cast<int32_t>(u), tv = static_cast<int32_t>(v);
      const int64_t n = std::min({last - column + 1, stepsU.From(u), stepsV.From(v)});
      const size_t row = static_cast<size_t>(std::clamp(tv >> 16, 0, maxRow));
      BlendRunRounded(screen + column, n, texels[row * stride + std::clamp(tu >> 16, 0, maxColumn)]);
      column += n;
      u += du * static_cast<uint32_t>(n);
      v += dv * static_cast<uint32_t>(n);
    }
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

namespace {

// A triangle's rows from firstRow on, walked in one go or a few at a time:
// each span is handed to span(left side, right side, row) with the values
// the whole triangle gives it, and a walk resumes where the last one stopped.
class TriangleRowWalk {
 public:
  TriangleRowWalk() = default;
  TriangleRowWalk(const TexturedTriangle* triangle, int32_t firstRow) : firstRow_(std::max(firstRow, 0)) {
    const Image* texture = triangle->texture;
    p0_ = WorkingValues(*triangle->first, *texture);
    p1_ = WorkingValues(*triangle->second, *texture);
    p2_ = WorkingValues(*triangle->third, *texture);
    if (p0_.y > p1_.y) std::swap(p0_, p1_);
    if (p1_.y > p2_.y) std::swap(p1_, p2_);
    if (p0_.y > p1_.y) std::swap(p0_, p1_);
    g01_ = Gradient(p0_, p1_);
    g12_ = Gradient(p1_, p2_);
    g02_ = Gradient(p0_, p2_);
    shortSide_ = Start(p0_);
    longSide_ = Start(p0_);
    y_ = p0_.y;
    if (y_ < 0) {
      // Rows above the screen are not drawn; the sides pass them in one move.
      int64_t skipped = std::min<int64_t>(p1_.y, 0) - y_;
      Advance(&shortSide_, g01_, static_cast<double>(skipped));
      Advance(&longSide_, g02_, static_cast<double>(skipped));
      y_ += skipped;
    }
  }

  // The spans of the rows before endRow not walked yet.
  template <typename SpanDrawer>
  void Walk(int32_t endRow, const SpanDrawer& span) {
    endRow = std::min(endRow, H);
    if (upper_) {
      // The rows of the screen above the band are stepped through one by one
      // as when the whole triangle is drawn: the sides then hold the same values.
      for (; y_ < p1_.y; ++y_) {
        if (y_ >= endRow) return;
        Advance(&shortSide_, g01_);
        Advance(&longSide_, g02_);
        if (y_ >= firstRow_) span(shortSide_, longSide_, y_);
      }
      if (p0_.y == p1_.y) {
        shortSide_ = Start(p1_);
        longSide_ = Start(p0_);
      }
      y_ = p1_.y;
      if (y_ < 0) {
        Advance(&shortSide_, g12_, static_cast<double>(-y_));
        Advance(&longSide_, g02_, static_cast<double>(-y_));
        y_ = 0;
      }
      upper_ = false;
    }
    for (; y_ < p2_.y; ++y_) {
      if (y_ >= endRow) return;
      Advance(&shortSide_, g12_);
      Advance(&longSide_, g02_);
      if (y_ >= firstRow_) span(shortSide_, longSide_, y_);
    }
  }

 private:
  int64_t firstRow_ = 0, y_ = 0;
  bool upper_ = true;
  Corner p0_{}, p1_{}, p2_{};
  Side g01_{}, g12_{}, g02_{}, shortSide_{}, longSide_{};
};

// The triangle's rows firstRow .. endRow - 1.
template <typename SpanDrawer>
void WalkTriangleRows(const TexturedTriangle* triangle, int32_t firstRow, int32_t endRow, const SpanDrawer& span) {
  TriangleRowWalk(triangle, firstRow).Walk(endRow, span);
}

// A span's columns and its 16.16 start and steps, or none to draw.
struct SpanSetup {
  int64_t first, last;
  uint32_t u, v, z, du, dv, dz;
  // Depth 1 all along (every rotated image): Z is exactly 1.0 in 16.16 and
  // the division is a shift; clamping at column 0 hides that a negative value
  // rounds down instead of toward zero.
  bool UnitDepth() const { return dz == 0 && z == 65536; }
};

bool SetUpSpan(double xa, double xb, double uza, double uzb, double vza, double vzb, double iza, double izb,
               SpanSetup* out) {
  if (xb < xa) {
    std::swap(xa, xb);
    std::swap(uza, uzb);
    std::swap(vza, vzb);
    std::swap(iza, izb);
  }
  double len = xb - xa;
  if (!(len > 0 && xb > 0 && xa < W)) return false;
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
  *out = {first,
          last,
          static_cast<uint32_t>(SaturatingTrunc(uza * 65536)),
          static_cast<uint32_t>(SaturatingTrunc(vza * 65536)),
          static_cast<uint32_t>(SaturatingTrunc(iza * 65536)),
          static_cast<uint32_t>(SaturatingTrunc(duz * 65536)),
          static_cast<uint32_t>(SaturatingTrunc(dvz * 65536)),
          static_cast<uint32_t>(SaturatingTrunc(diz * 65536))};
  return true;
}

}  // namespace

void DrawTexturedTriangle(const TexturedTriangle* triangle, uint8_t blend) {
  DrawTexturedTriangleRows(triangle, blend, 0, H);
}

namespace {

bool CanDrawTextured(const Image* texture, uint8_t blend) {
  return texture != nullptr && HasWordPixels(*texture) && (blend == 0 || ColourTable != nullptr);
}

// A span of the triangle's picture, blended from its weighed texels where it
// has depth 1 all along.
struct WeighedSpan {
  const Image* texture;
  SpanTexels texels;

  WeighedSpan(const Image* picture, const uint32_t* weighed)
      : texture(picture), texels{weighed, picture->width, picture->width - 1, picture->height - 1} {}

  void operator()(const Side& a, const Side& b, int64_t row) const {
    SpanSetup span;
    if (!SetUpSpan(a.x, b.x, a.uz, b.uz, a.vz, b.vz, a.iz, b.iz, &span)) return;
    if (!span.UnitDepth()) return Span(a, b, row, 1, texture);
    BlendWeighedSpanAvx2(texels, FrameBuffer + row * W, span.first, span.last, span.u, span.v, span.du, span.dv);
  }
};

// Rows handed to each triangle in turn when several are drawn together: the
// four rows of the frame they all touch, 12.8 KB, stay in the core's first
// cache from one triangle to the next.
constexpr int32_t kRowsTogether = 4;
// Triangles walked side by side at once; more are drawn a group at a time.
constexpr int kMostTogether = 8;

}  // namespace

void DrawTexturedTriangleRows(const TexturedTriangle* triangle, uint8_t blend, int32_t firstRow, int32_t endRow) {
  const Image* texture = triangle->texture;
  if (!CanDrawTextured(texture, blend)) return;
  WalkTriangleRows(triangle, firstRow, endRow,
                   [=](const Side& a, const Side& b, int64_t row) { Span(a, b, row, blend, texture); });
}

bool CanDrawWeighed(const Image& texture) {
  // At least the four rows and columns a group loads; places and indices within 31 bits.
  return HasWordPixels(texture) && WideVectorsInUse() && ColourTableIsRounded() && texture.width >= 4 &&
         texture.height >= 4 && texture.width < 32768 && texture.height < 32768 &&
         int64_t{texture.width} * texture.height < (int64_t{1} << 29);
}

void WeighTexels(const Image& texture, uint32_t* weighed) {
  WeighTexelsAvx2(ImageWords(texture), static_cast<size_t>(texture.width) * texture.height, weighed);
}

void DrawWeighedTriangleRows(const TexturedTriangle* triangle, const uint32_t* weighed, int32_t firstRow,
                             int32_t endRow) {
  const Image* texture = triangle->texture;
  if (texture == nullptr || !CanDrawWeighed(*texture)) return;
  WalkTriangleRows(triangle, firstRow, endRow, WeighedSpan(texture, weighed));
}

void DrawBlendedTrianglesRows(const TexturedTriangle* const* triangles, const uint32_t* const* weighed, int count,
                              int32_t firstRow, int32_t endRow) {
  for (int group = 0; group < count; group += kMostTogether) {
    const int n = std::min(count - group, kMostTogether);
    TriangleRowWalk walks[kMostTogether];
    bool drawn[kMostTogether] = {};
    for (int i = 0; i < n; ++i) {
      const TexturedTriangle* triangle = triangles[group + i];
      const Image* texture = triangle->texture;
      drawn[i] = weighed[group + i] != nullptr ? texture != nullptr && CanDrawWeighed(*texture)
                                               : CanDrawTextured(texture, 1);
      if (drawn[i]) walks[i] = TriangleRowWalk(triangle, firstRow);
    }
    for (int32_t end = firstRow; end < endRow;) {
      end = std::min(end + kRowsTogether, endRow);
      for (int i = 0; i < n; ++i) {
        if (!drawn[i]) continue;
        const Image* texture = triangles[group + i]->texture;
        if (weighed[group + i] != nullptr)
          walks[i].Walk(end, WeighedSpan(texture, weighed[group + i]));
        else
          walks[i].Walk(end, [=](const Side& a, const Side& b, int64_t row) { Span(a, b, row, 1, texture); });
      }
    }
  }
}

void DrawTexturedSpan(double xa, double xb, double uza, double uzb, double vza, double vzb, double iza, double izb,
                      int32_t rowStart, uint8_t blend, const Image* texture) {
  SpanSetup span;
  if (!SetUpSpan(xa, xb, uza, uzb, vza, vzb, iza, izb, &span)) return;
  const int64_t first = span.first, last = span.last;
  const uint32_t u = span.u, v = span.v, du = span.du, dv = span.dv;
  SpanWalk walk{ImageWords(*texture),
                texture->width,
                texture->width - 1,
                texture->height - 1,
                FrameBuffer + rowStart,
                u,
                v,
                span.z,
                du,
                dv,
                span.dz};
  const bool unitDepth = span.UnitDepth();
#if defined(__SSE2__)
  if (blend != 0 && unitDepth && ColourTableIsRounded()) {
    // In AVX2 every pixel fetches its own texel, eight at a time: cheaper
    // than finding where the runs of a magnified picture end.
    const SpanTexels texels{walk.texels, walk.stride, walk.maxColumn, walk.maxRow};
    if (WideVectorsInUse() && RowsFitWideIndex(texels))
      return BlendSpanRoundedAvx2(texels, walk.screen, first, last, u, v, du, dv);
    // Runs pay where a texel covers two pixels or more on average.
    const int64_t stride = std::abs(int64_t{static_cast<int32_t>(du)}) + std::abs(int64_t{static_cast<int32_t>(dv)});
    if (stride <= kRunStride) return walk.RunRoundedInRuns(first, last);
    return walk.RunRounded(first, last);
  }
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
