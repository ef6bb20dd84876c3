// Compiled for AVX2 alone: nothing here is called unless the processor has
// it. Only intrinsics and this file's own helpers, so that no inline function
// shared with the baseline files is emitted here in AVX2.
#include "gfxlib/textured_spans_avx2.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include <type_traits>

#include "core/control_block.h"

namespace {

// Eight texel words for the pixels whose 16.16 texture places are in u, v,
// each clamped into the texture as the baseline walk clamps it.
inline __m256i FetchEight(const SpanTexels& t, __m256i u, __m256i v) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), _mm256_set1_epi32(t.maxColumn));
  const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), _mm256_set1_epi32(t.maxRow));
  const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(ty, _mm256_set1_epi32(t.stride)), tx);
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.texels), at, 4);
}

// Each channel c weighed by w is (c * w + 63) / 127. The channels come
// interleaved with ones and the weights with 63, so one multiply-add gives
// c * w + 63 (at most 32448, in range), and the division is a multiply by
// 33027 and a shift of 22.
inline __m256i Weigh(__m256i channelsAndOnes, __m256i weightsAnd63) {
  const __m256i sum = _mm256_maddubs_epi16(channelsAndOnes, weightsAnd63);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(33027))), 6);
}

// Lane k holds start + k * step (16.16, with the 32-bit wrap).
inline __m256i Lanes(uint32_t start, uint32_t step) {
  return _mm256_add_epi32(
      _mm256_set1_epi32(static_cast<int>(start)),
      _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(step))));
}

// Eight texels weighed: each colour's share (c * a + 63) / 127 in its byte,
// a in the top byte.
inline __m256i WeighEight(__m256i texels) {
  const __m256i ones = _mm256_set1_epi8(1);
  const __m256i alpha = _mm256_srli_epi32(texels, 25);
  const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1, 0, -1, 0, -1, 0,
                                             -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1);
  const __m256i spreadHigh = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1, 8, -1, 8, -1,
                                              8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1);
  const __m256i with63 = _mm256_set1_epi16(63 << 8);
  const __m256i low =
      Weigh(_mm256_unpacklo_epi8(texels, ones), _mm256_or_si256(_mm256_shuffle_epi8(alpha, spreadLow), with63));
  const __m256i high =
      Weigh(_mm256_unpackhi_epi8(texels, ones), _mm256_or_si256(_mm256_shuffle_epi8(alpha, spreadHigh), with63));
  // The top lanes weighed nothing: (t * 0 + 63) / 127 is 0.
  return _mm256_or_si256(_mm256_packus_epi16(low, high), _mm256_slli_epi32(alpha, 24));
}

// Eight pixels blended with their weighed texels: each channel keeps 127 - a
// and gains the share; the top byte keeps all (weighed by 127).
inline __m256i BlendWeighedEight(__m256i screen, __m256i weighed) {
  const __m256i ones = _mm256_set1_epi8(1);
  const __m256i topLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1, 3, -1, 3, -1, 3, -1,
                                          -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
  const __m256i topHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1, 11, -1, 11,
                                           -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
  const __m256i keepAll = _mm256_set1_epi16(static_cast<short>((63 << 8) | 127));
  const __m256i low =
      Weigh(_mm256_unpacklo_epi8(screen, ones), _mm256_sub_epi8(keepAll, _mm256_shuffle_epi8(weighed, topLow)));
  const __m256i high =
      Weigh(_mm256_unpackhi_epi8(screen, ones), _mm256_sub_epi8(keepAll, _mm256_shuffle_epi8(weighed, topHigh)));
  // A share and what is kept never pass 255 together.
  return _mm256_add_epi8(_mm256_packus_epi16(low, high), _mm256_and_si256(weighed, _mm256_set1_epi32(0x00FFFFFF)));
}

// Eight pixels blended with their eight texels by the rounded table's rule:
// the screen keeps 127 - a of each channel and the texel adds a, a being its
// top byte halved; the screen's top byte stays.
inline __m256i BlendEight(__m256i screen, __m256i texels) { return BlendWeighedEight(screen, WeighEight(texels)); }

// Steps of at most this much (16.16) keep eight pixels within four texels
// on an axis: 7 steps stay below 3 texels.
constexpr int32_t kBlockStep = (3 * 65536 - 1) / 7;

inline int64_t Least(int64_t a, int64_t b) { return a < b ? a : b; }

// The texels of eight pixels whose places lie within kRows rows and four
// columns of the texture from column bx of row by: those short rows loaded,
// each pixel's picked in registers.
template <int kRows>
inline __m256i BlockTexels(const uint32_t* texels, int64_t stride, int64_t bx, int64_t by, __m256i us, __m256i vs) {
  const uint32_t* rows = texels + by * stride + bx;
  const __m256i near =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + stride)), 1);
  // Each pixel's texel among them: its column and four times its row past the first.
  const __m256i at =
      _mm256_sub_epi32(_mm256_add_epi32(_mm256_srai_epi32(us, 16), _mm256_slli_epi32(_mm256_srai_epi32(vs, 16), 2)),
                       _mm256_set1_epi32(static_cast<int>(bx + 4 * by)));
  if constexpr (kRows == 2) {
    return _mm256_permutevar8x32_epi32(near, at);
  } else {
    const __m256i far = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 2 * stride))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 3 * stride)), 1);
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(near, at)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(far, at)),
                                                _mm256_castsi256_ps(_mm256_slli_epi32(at, 28))));
  }
}

// Up to eight words through a copy, each kept to its own place: the last few
// pixels of a span (the row may end the frame) or texels of a picture.
template <typename Change>
inline void ChangeShort(const uint32_t* from, uint32_t* to, int64_t count, Change change) {
  alignas(32) uint32_t part[8] = {};
  for (int64_t i = 0; i < count; ++i) part[i] = from[i];
  _mm256_store_si256(reinterpret_cast<__m256i*>(part), change(_mm256_load_si256(reinterpret_cast<const __m256i*>(part))));
  for (int64_t i = 0; i < count; ++i) to[i] = part[i];
}

}  // namespace

void BlendSpanRoundedAvx2(const SpanTexels& texture, uint32_t* screen, int64_t first, int64_t last, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv) {
  __m256i us = Lanes(u, du), vs = Lanes(v, dv);
  const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8u)),
                stepV = _mm256_set1_epi32(static_cast<int>(dv * 8u));
  const __m256i weightBits = _mm256_set1_epi32(static_cast<int>(0xFE000000u));
  int64_t column = first;
  for (; column + 7 <= last; column += 8) {
    const __m256i texels = FetchEight(texture, us, vs);
    us = _mm256_add_epi32(us, stepU);
    vs = _mm256_add_epi32(vs, stepV);
    // Eight texels without weight leave the screen as it is.
    if (_mm256_testz_si256(texels, weightBits)) continue;
    __m256i* at = reinterpret_cast<__m256i*>(screen + column);
    _mm256_storeu_si256(at, BlendEight(_mm256_loadu_si256(at), texels));
  }
  const int64_t left = last - column + 1;
  if (left <= 0) return;
  // The texels past the last pixels are fetched (clamped, inside the texture) and dropped.
  ChangeShort(screen + column, screen + column, left,
              [&](__m256i pixels) { return BlendEight(pixels, FetchEight(texture, us, vs)); });
}

void WeighTexelsAvx2(const uint32_t* texels, size_t count, uint32_t* weighed) {
  size_t n = 0;
  for (; n + 8 <= count; n += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(weighed + n),
                        WeighEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + n))));
  ChangeShort(texels + n, weighed + n, static_cast<int64_t>(count - n), WeighEight);
}

void BlendWeighedSpanAvx2(const SpanTexels& weighed, uint32_t* screen, int64_t first, int64_t last, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv) {
  __m256i us = Lanes(u, du), vs = Lanes(v, dv);
  const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8u)),
                stepV = _mm256_set1_epi32(static_cast<int>(dv * 8u));
  const int64_t groups = (last - first + 1) / 8;
  auto blend = [&](int64_t group, __m256i texels) {
    // The triangle's next span comes a row below, at about these columns.
    _mm_prefetch(reinterpret_cast<const char*>(screen + first + 8 * group + kScreenWidth), _MM_HINT_T0);
    // Texels without weight (weighed to 0) blend to the screen's own bytes,
    // so no group is passed over: the test was a branch the processor could
    // not foresee where the picture's clear parts begin and end.
    __m256i* at = reinterpret_cast<__m256i*>(screen + first + 8 * group);
    _mm256_storeu_si256(at, BlendWeighedEight(_mm256_loadu_si256(at), texels));
  };
  auto fetched = [&](int64_t group) {
    blend(group, FetchEight(weighed, us, vs));
    us = _mm256_add_epi32(us, stepU);
    vs = _mm256_add_epi32(vs, stepV);
  };
  int64_t group = 0;
  const int64_t su = static_cast<int32_t>(du), sv = static_cast<int32_t>(dv);
  if (su >= -kBlockStep && su <= kBlockStep && sv >= -kBlockStep && sv <= kBlockStep) {
    // A magnified picture: the eight pixels of a group lie on at most four
    // rows and four columns of texels, loaded as four short rows and picked
    // from in registers. The places as they are without the wrap, for the
    // groups none of whose pixels the texture's edges clamp.
    const int64_t u0 = static_cast<int32_t>(u), v0 = static_cast<int32_t>(v);
    const int64_t uEnd = (int64_t{weighed.maxColumn} + 1) << 16, vEnd = (int64_t{weighed.maxRow} + 1) << 16;
    auto inside = [&](int64_t g) {
      const int64_t a = u0 + 8 * g * su, b = a + 7 * su, c = v0 + 8 * g * sv, d = c + 7 * sv;
      return a >= 0 && b >= 0 && a < uEnd && b < uEnd && c >= 0 && d >= 0 && c < vEnd && d < vEnd;
    };
    for (; group < groups && !inside(group); ++group) fetched(group);
    int64_t end = groups;
    while (end > group && !inside(end - 1)) --end;
    const int64_t leastU = su < 0 ? 7 * su : 0, leastV = sv < 0 ? 7 * sv : 0;
    // Seven steps short of a texel down the picture reach two of its rows.
    const bool twoRows = sv > -65536 / 7 && sv < 65536 / 7;
    const int64_t lastRow = weighed.maxRow - (twoRows ? 1 : 3), lastColumn = weighed.maxColumn - 3;
    // Held apart from the texture's description, which the screen's stores
    // could otherwise overwrite as far as the compiler knows: read once.
    const uint32_t* const texels = weighed.texels;
    const int64_t stride = weighed.stride;
    auto blocks = [&](auto rows) {
      int64_t leftU = u0 + 8 * group * su + leastU, topV = v0 + 8 * group * sv + leastV;
      for (; group < end; ++group, leftU += 8 * su, topV += 8 * sv) {
        const __m256i block = BlockTexels<decltype(rows)::value>(texels, stride, Least(leftU >> 16, lastColumn),
                                                                 Least(topV >> 16, lastRow), us, vs);
        blend(group, block);
        us = _mm256_add_epi32(us, stepU);
        vs = _mm256_add_epi32(vs, stepV);
      }
    };
    if (twoRows)
      blocks(std::integral_constant<int, 2>{});
    else
      blocks(std::integral_constant<int, 4>{});
  }
  for (; group < groups; ++group) fetched(group);
  const int64_t column = first + 8 * groups;
  const int64_t left = last - column + 1;
  if (left <= 0) return;
  ChangeShort(screen + column, screen + column, left,
              [&](__m256i pixels) { return BlendWeighedEight(pixels, FetchEight(weighed, us, vs)); });
}

#else

// Where the processor lacks AVX2 the game never calls these (WideVectorsInUse
// is false); they only let the library link.
void BlendSpanRoundedAvx2(const SpanTexels&, uint32_t*, int64_t, int64_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void WeighTexelsAvx2(const uint32_t*, size_t, uint32_t*) {}
void BlendWeighedSpanAvx2(const SpanTexels&, uint32_t*, int64_t, int64_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

#endif
