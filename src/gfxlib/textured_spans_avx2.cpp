// Compiled for AVX2 alone: nothing here is called unless the processor has
// it. Only intrinsics and this file's own helpers, so that no inline function
// shared with the baseline files is emitted here in AVX2.
#include "gfxlib/textured_spans_avx2.h"

#if defined(__AVX2__)

#include <immintrin.h>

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

// Eight pixels blended with their eight texels by the rounded table's rule:
// the screen keeps 127 - a of each channel and the texel adds a, a being its
// top byte halved; the screen's top byte stays (weighed by 127, nothing added).
inline __m256i BlendEight(__m256i screen, __m256i texels) {
  const __m256i ones = _mm256_set1_epi8(1);
  const __m256i alpha = _mm256_srli_epi32(texels, 25);
  // The weight of the pixel under each of its colour channels, none under its top byte.
  const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1, 0, -1, 0, -1, 0,
                                             -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1);
  const __m256i spreadHigh = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1, 8, -1, 8,
                                              -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1);
  const __m256i aLow = _mm256_shuffle_epi8(alpha, spreadLow), aHigh = _mm256_shuffle_epi8(alpha, spreadHigh);
  const __m256i with63 = _mm256_set1_epi16(63 << 8);
  const __m256i keepAll = _mm256_set1_epi16(static_cast<short>((63 << 8) | 127));
  const __m256i low = _mm256_add_epi16(Weigh(_mm256_unpacklo_epi8(screen, ones), _mm256_sub_epi8(keepAll, aLow)),
                                       Weigh(_mm256_unpacklo_epi8(texels, ones), _mm256_or_si256(aLow, with63)));
  const __m256i high = _mm256_add_epi16(Weigh(_mm256_unpackhi_epi8(screen, ones), _mm256_sub_epi8(keepAll, aHigh)),
                                        Weigh(_mm256_unpackhi_epi8(texels, ones), _mm256_or_si256(aHigh, with63)));
  return _mm256_packus_epi16(low, high);
}

}  // namespace

void BlendSpanRoundedAvx2(const SpanTexels& texture, uint32_t* screen, int64_t first, int64_t last, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))));
  __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))));
  const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8u)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8u));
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
  // The last few pixels through a copy: the row may end the frame. The
  // texels past them are fetched (clamped, inside the texture) and dropped.
  alignas(32) uint32_t part[8] = {};
  for (int64_t i = 0; i < left; ++i) part[i] = screen[column + i];
  const __m256i blended = BlendEight(_mm256_load_si256(reinterpret_cast<const __m256i*>(part)), FetchEight(texture, us, vs));
  _mm256_store_si256(reinterpret_cast<__m256i*>(part), blended);
  for (int64_t i = 0; i < left; ++i) screen[column + i] = part[i];
}

#endif
