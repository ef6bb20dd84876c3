// Compiled for AVX2 alone: nothing here is called unless the processor has
// it. Only intrinsics and this file's own helpers, so that no inline function
// shared with the baseline files is emitted here in AVX2.
#include "scenes/level2/level2_background_avx2.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include <cstddef>

// The smear's new pixel is (left + right + above + below) / 4, the left and
// upper neighbours already new, so each pixel of a row waits on the one before
// it. Nested divisions by 4 are one division by their product: with t the sum
// of the other three, after four pixels the chain stands at
//   (n + t0 + 4 t1 + 16 t2 + 64 t3) / 256
// and the k-th of them is (n + the sum up to 4^k tk) / 4^(k + 1). The sums do
// not depend on n, so four pixels cost the chain one add and one shift; every
// value stays below 65536 in 16-bit lanes. Eight pixels a step, two blocks of
// four, one in each half of the registers.
void SmearFrameAvx2(uint32_t* frame, int32_t width, int32_t height) {
  const __m256i zero = _mm256_setzero_si256();
  // The unpacked halves hold pixels 0, 1 (low) and 2, 3 (high) of each block.
  const __m256i powersLow = _mm256_setr_epi16(1, 1, 1, 1, 4, 4, 4, 4, 1, 1, 1, 1, 4, 4, 4, 4);
  const __m256i powersHigh = _mm256_setr_epi16(16, 16, 16, 16, 64, 64, 64, 64, 16, 16, 16, 16, 64, 64, 64, 64);
  // The same powers in both bytes of each lane (at most (255 + 255) x 64, in range).
  const __m256i pairPowersLow = _mm256_mullo_epi16(powersLow, _mm256_set1_epi16(0x0101));
  const __m256i pairPowersHigh = _mm256_mullo_epi16(powersHigh, _mm256_set1_epi16(0x0101));
  // (n + S_k) >> (2k + 2) as the high half of a multiply by 2^(14 - 2k).
  const __m256i shiftsLow = _mm256_setr_epi16(16384, 16384, 16384, 16384, 4096, 4096, 4096, 4096, 16384, 16384, 16384,
                                              16384, 4096, 4096, 4096, 4096);
  const __m256i shiftsHigh =
      _mm256_setr_epi16(1024, 1024, 1024, 1024, 256, 256, 256, 256, 1024, 1024, 1024, 1024, 256, 256, 256, 256);
  const int32_t last = width - 2;  // the last column smeared
  for (int32_t y = 1; y < height - 1; ++y) {
    uint32_t* row = frame + y * width;
    const uint32_t* above = row - width;
    const uint32_t* below = row + width;
    // The chain's value in the lanes of both pixels of a half.
    __m128i chain = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(row[0])));
    chain = _mm_unpacklo_epi64(chain, chain);
    int32_t x = 1;
    for (; x + 7 <= last; x += 8) {
      const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x + 1));
      const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + x));
      const __m256i down = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + x));
      // Right and above weighed and added in one multiply-add of their interleaved bytes.
      const __m256i weighedLow = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(right, up), pairPowersLow),
                                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(down, zero), powersLow));
      const __m256i weighedHigh =
          _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(right, up), pairPowersHigh),
                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(down, zero), powersHigh));
      // Sums up to each pixel of a block: S0, S1 in the low half, S2, S3 in the high.
      const __m256i sumsLow = _mm256_add_epi16(weighedLow, _mm256_bslli_epi128(weighedLow, 8));
      const __m256i sumsHigh = _mm256_add_epi16(_mm256_add_epi16(weighedHigh, _mm256_bslli_epi128(weighedHigh, 8)),
                                                _mm256_unpackhi_epi64(sumsLow, sumsLow));
      const __m256i total = _mm256_unpackhi_epi64(sumsHigh, sumsHigh);
      const __m128i second = _mm_srli_epi16(_mm_add_epi16(chain, _mm256_castsi256_si128(total)), 8);
      const __m256i chains = _mm256_inserti128_si256(_mm256_castsi128_si256(chain), second, 1);
      chain = _mm_srli_epi16(_mm_add_epi16(second, _mm256_extracti128_si256(total, 1)), 8);
      const __m256i newLow = _mm256_mulhi_epu16(_mm256_add_epi16(chains, sumsLow), shiftsLow);
      const __m256i newHigh = _mm256_mulhi_epu16(_mm256_add_epi16(chains, sumsHigh), shiftsHigh);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(newLow, newHigh));
    }
    // The last pixels one by one, from where the chain stands.
    __m128i left = chain;
    for (; x <= last; ++x) {
      const __m128i three =
          _mm_add_epi16(_mm_add_epi16(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(row[x + 1]))),
                                      _mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(above[x])))),
                        _mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(below[x]))));
      left = _mm_srli_epi16(_mm_add_epi16(left, three), 2);
      row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left)));
    }
  }
}

// Each channel c weighed by w is (c * w + 63) / 127: channels interleaved
// with ones and weights with 63 give c * w + 63 in one multiply-add, and the
// division is a multiply by 33027 and a shift of 22.
static inline __m256i Weigh(__m256i channelsAndOnes, __m256i weightsAnd63) {
  const __m256i sum = _mm256_maddubs_epi16(channelsAndOnes, weightsAnd63);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(33027))), 6);
}

void BlendSkyRowAvx2(uint32_t* row, const uint32_t* window, const uint8_t* weights, const int32_t* shift,
                     int32_t width) {
  const __m256i ones = _mm256_set1_epi8(1);
  // Each pixel's weight under its three colour channels, in the order the
  // unpacked halves hold the pixels (0, 1 and 4, 5; 2, 3 and 6, 7).
  const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 1, -1, 1, -1, 1, -1, -1, -1, 4, -1, 4, -1, 4,
                                             -1, -1, -1, 5, -1, 5, -1, 5, -1, -1, -1);
  const __m256i spreadHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, -1, -1, 3, -1, 3, -1, 3, -1, -1, -1, 6, -1, 6, -1, 6,
                                              -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
  const __m256i with63 = _mm256_set1_epi16(63 << 8);
  const __m256i keepAll = _mm256_set1_epi16(static_cast<short>((63 << 8) | 127));
  for (int32_t x = 0; x < width; x += 8) {
    const uint32_t* at = row + x;
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // The displacement widened before it is added: each read is then one
    // address from the step's start.
    const uint32_t* from = window + x;
    auto skyAt = [&](int k) { return static_cast<int>(from[k + static_cast<ptrdiff_t>(shift[(at[k] >> 8) & 0xFF])]); };
    const __m256i sky =
        _mm256_setr_epi32(skyAt(0), skyAt(1), skyAt(2), skyAt(3), skyAt(4), skyAt(5), skyAt(6), skyAt(7));
    const __m256i eight = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x)));
    const __m256i aLow = _mm256_shuffle_epi8(eight, spreadLow), aHigh = _mm256_shuffle_epi8(eight, spreadHigh);
    const __m256i low = _mm256_add_epi16(Weigh(_mm256_unpacklo_epi8(old, ones), _mm256_sub_epi8(keepAll, aLow)),
                                         Weigh(_mm256_unpacklo_epi8(sky, ones), _mm256_or_si256(aLow, with63)));
    const __m256i high = _mm256_add_epi16(Weigh(_mm256_unpackhi_epi8(old, ones), _mm256_sub_epi8(keepAll, aHigh)),
                                          Weigh(_mm256_unpackhi_epi8(sky, ones), _mm256_or_si256(aHigh, with63)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(low, high));
  }
}

#else

// Where the processor lacks AVX2 the game never calls these (WideVectorsInUse
// is false); they only let the library link.
void SmearFrameAvx2(uint32_t*, int32_t, int32_t) {}
void BlendSkyRowAvx2(uint32_t*, const uint32_t*, const uint8_t*, const int32_t*, int32_t) {}

#endif
