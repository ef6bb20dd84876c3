#include "scenes/intro/intro_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kTopByte = 0xFF000000;

uint32_t Trail(uint32_t f, uint32_t t) {
  const uint32_t p = t & 0xFFFFFF;
  if (p != 0) return (f & kTopByte) | p;
  const uint32_t r = (f >> 16) & 0xFF, g = (f >> 8) & 0xFF, b = f & 0xFF;
  return (f & kTopByte) | (((b * 234) >> 8) << 16) | (((r * 234) >> 8) << 8) | ((g * 234) >> 8);
}

// keep[a] + take[b] for every pair of byte values, at a * 256 + b: one table
// serves all three stages, which differ only in which pair of a pixel's
// channels makes which new channel. Building it is 256 vector-wide rows, far
// less than the six look-ups per pixel it replaces with three.
uint8_t* BandSums(const uint8_t* keep, const uint8_t* take) {
  // One for each render thread drawing a band.
  alignas(64) thread_local uint8_t sums[256 * 256];
  // Local copies, so the compiler sees that the table's rows cannot overlap
  // the colour table and vectorises each row.
  uint8_t shares[256];
  std::memcpy(shares, take, sizeof shares);
  for (int a = 0; a < 256; ++a) {
    const uint8_t kept = keep[a];
    uint8_t* row = sums + a * 256;
    for (int b = 0; b < 256; ++b) row[b] = static_cast<uint8_t>(kept + shares[b]);
  }
  return sums;
}

// A pixel's channel pairs (R, G), (G, B) and (B, R) as table indices.
template <int Stage>
uint32_t Band(uint32_t f, const uint8_t* sums) {
  const uint32_t rg = (f >> 8) & 0xFFFF, gb = f & 0xFFFF, br = ((f & 0xFF) << 8) | ((f >> 16) & 0xFF);
  const uint32_t pairs[3] = {sums[rg], sums[gb], sums[br]};
  return (f & kTopByte) | (pairs[Stage % 3] << 16) | (pairs[(Stage + 1) % 3] << 8) | pairs[(Stage + 2) % 3];
}

// One pixel of a band through the game's own table (see BandPixelsRoundedAvx2).
[[maybe_unused]] uint32_t BandRounded(uint32_t f, int w, int stage) {
  const uint32_t c[3] = {(f >> 16) & 0xFF, (f >> 8) & 0xFF, f & 0xFF};  // R, G, B
  uint32_t take[3], mixed[3];
  for (int i = 0; i < 3; ++i) take[i] = (c[i] * w + 63) / 127;
  for (int i = 0; i < 3; ++i) mixed[i] = (c[i] - take[i] + take[(i + 1) % 3]) & 0xFF;
  return (f & kTopByte) | (mixed[stage % 3] << 16) | (mixed[(stage + 1) % 3] << 8) | mixed[(stage + 2) % 3];
}

template <int Stage>
void BandStage(uint32_t* frame, int32_t n, const uint8_t* sums) {
  for (int32_t x = 0; x < n; ++x) frame[x] = Band<Stage>(frame[x], sums);
}

void BandPixelsPlain(uint32_t* frame, int32_t n, const uint8_t* keep, const uint8_t* take, int stage) {
  if (n <= 0) return;
  const uint8_t* sums = BandSums(keep, take);
  switch (stage) {
    case 0:
      BandStage<0>(frame, n, sums);
      break;
    case 1:
      BandStage<1>(frame, n, sums);
      break;
    default:
      BandStage<2>(frame, n, sums);
      break;
  }
}

uint32_t Reveal(uint32_t f, uint8_t order, uint32_t level, const uint32_t* hidden) {
  return order > level ? (f & kTopByte) | hidden[(f >> 16) & 0xFF] : f;
}

#if defined(__SSE2__)
// x * 234 >> 8 for every byte: a byte moved to the top of a 16-bit lane and
// multiplied by 234 leaves the product's top 16 bits as the answer. The 16-bit
// lanes of a pixel hold (G, B) and (top, R); the results are laid back as
// B = G', G = R', R = B'.
__m128i TrailColourSse2(__m128i f) {
  const __m128i k234 = _mm_set1_epi16(234);
  const __m128i low = _mm_mulhi_epu16(_mm_slli_epi16(f, 8), k234);                     // B', R' at bytes 0, 2
  const __m128i high = _mm_mulhi_epu16(_mm_and_si128(f, _mm_set1_epi16(-256)), k234);  // G', top' at bytes 0, 2
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(high, _mm_set1_epi32(0xFF)), _mm_srli_epi32(low, 8)),
                      _mm_slli_epi32(low, 16));
}

void TrailRowSse2(uint32_t* frame, const uint32_t* title, int32_t n) {
  int32_t x = 0;
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= n; x += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + x));
    const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(title + x)), colour);
    const __m128i black = _mm_cmpeq_epi32(p, _mm_setzero_si128());
    // A black title pixel adds nothing to the OR, a coloured one masks the trail away.
    const __m128i out =
        _mm_or_si128(_mm_or_si128(_mm_andnot_si128(colour, f), p), _mm_and_si128(black, TrailColourSse2(f)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + x), out);
  }
  for (; x < n; ++x) frame[x] = Trail(frame[x], title[x]);
}
#endif

#if defined(__x86_64__)
#define MEZRIN_AVX2 __attribute__((target("avx2")))

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

MEZRIN_AVX2 __m256i TrailColourAvx2(__m256i f) {
  const __m256i k234 = _mm256_set1_epi16(234);
  const __m256i low = _mm256_mulhi_epu16(_mm256_slli_epi16(f, 8), k234);
  const __m256i high = _mm256_mulhi_epu16(_mm256_and_si256(f, _mm256_set1_epi16(-256)), k234);
  return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(high, _mm256_set1_epi32(0xFF)), _mm256_srli_epi32(low, 8)),
                         _mm256_slli_epi32(low, 16));
}

MEZRIN_AVX2 void TrailRowAvx2(uint32_t* frame, const uint32_t* title, int32_t n) {
  int32_t x = 0;
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  for (; x + 8 <= n; x += 8) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame + x));
    const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(title + x)), colour);
    const __m256i black = _mm256_cmpeq_epi32(p, _mm256_setzero_si256());
    const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_andnot_si256(colour, f), p),
                                        _mm256_and_si256(black, TrailColourAvx2(f)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + x), out);
  }
  TrailRowSse2(frame + x, title + x, n - x);
}

// A band is the one effect whose look-ups cannot be folded away, and it runs
// over the whole screen every frame. With 64-byte registers the two table rows
// are looked up for sixteen pixels at once, sixteen entries at a time: the
// byte minus 16 j, pushed up by 0x70 with saturation, keeps bit 7 clear (so
// the shuffle reads entry j rather than zero) only when it lies in block j.
// Gathers from the pair-sum table would be slower than the scalar loop.
#define MEZRIN_AVX512 __attribute__((target("avx512bw")))

bool HasAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512bw");
  return avx512;
}

// For each new channel, the byte of the old channel `offset` places after it
// (R, G, B round; R is byte 2, B byte 0), counted within the shuffle's
// 16-byte lane. The top byte's 0x80 gives zero.
MEZRIN_AVX512 __m512i ShareOrder(int offset) {
  alignas(64) uint8_t order[64];
  for (int i = 0; i < 64; i += 4) {
    for (int out = 0; out < 3; ++out) order[i + 2 - out] = static_cast<uint8_t>(i % 16 + 2 - (out + offset) % 3);
    order[i + 3] = 0x80;
  }
  return _mm512_load_si512(order);
}

MEZRIN_AVX512 void BandPixelsAvx512(uint32_t* frame, int32_t n, const uint8_t* keep, const uint8_t* take, int stage) {
  // Every 16-byte lane shuffles on its own, so each holds the same block.
  alignas(64) uint8_t lanes[64];
  __m512i keepBlock[16], takeBlock[16];
  for (int j = 0; j < 16; ++j) {
    for (int lane = 0; lane < 64; lane += 16) std::memcpy(lanes + lane, keep + 16 * j, 16);
    keepBlock[j] = _mm512_load_si512(lanes);
    for (int lane = 0; lane < 64; lane += 16) std::memcpy(lanes + lane, take + 16 * j, 16);
    takeBlock[j] = _mm512_load_si512(lanes);
  }
  const __m512i keepOrder = ShareOrder(stage);
  const __m512i takeOrder = ShareOrder(stage + 1);
  const __m512i bias = _mm512_set1_epi8(0x70);
  const __m512i block = _mm512_set1_epi8(16);
  const __m512i top = _mm512_set1_epi32(static_cast<int>(kTopByte));
  int32_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i f = _mm512_loadu_si512(frame + x);
    __m512i kept = _mm512_setzero_si512(), taken = _mm512_setzero_si512();
    __m512i rest = f;
    for (int j = 0; j < 16; ++j) {
      const __m512i select = _mm512_adds_epu8(rest, bias);
      kept = _mm512_or_si512(kept, _mm512_shuffle_epi8(keepBlock[j], select));
      taken = _mm512_or_si512(taken, _mm512_shuffle_epi8(takeBlock[j], select));
      rest = _mm512_sub_epi8(rest, block);
    }
    const __m512i sum = _mm512_add_epi8(_mm512_shuffle_epi8(kept, keepOrder), _mm512_shuffle_epi8(taken, takeOrder));
    _mm512_storeu_si512(frame + x, _mm512_or_si512(sum, _mm512_and_si512(f, top)));
  }
  BandPixelsPlain(frame + x, n - x, keep, take, stage);
}

// A band through the game's own colour table, worked out instead of looked
// up. Row w gives take(c) = (c * w + 63) / 127, and its partner row 127 - w
// gives exactly c - take(c), so each new channel is a - take(a) + take(b):
// one division per channel, which a 16-bit high multiply by 33027 and a
// shift of 6 makes exact for every c * w + 63 up to 32448.
MEZRIN_AVX2 void BandPixelsRoundedAvx2(uint32_t* frame, int32_t n, int w, int stage) {
  // For each byte of a pixel, the byte whose share it takes (R from G, G
  // from B, B from R), and, per stage, which new channel lands where; the
  // top byte comes back from the frame.
  alignas(32) uint8_t next[32], order[32];
  for (int i = 0; i < 32; i += 4) {
    next[i] = static_cast<uint8_t>(i + 2);
    next[i + 1] = static_cast<uint8_t>(i);
    next[i + 2] = static_cast<uint8_t>(i + 1);
    next[i + 3] = 0x80;
    for (int p = 0; p < 3; ++p) order[i + p] = static_cast<uint8_t>(i + 2 - (2 - p + stage) % 3);
    order[i + 3] = 0x80;
  }
  const __m256i nextShuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(next));
  const __m256i orderShuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(order));
  const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(w));
  const __m256i half = _mm256_set1_epi16(63);
  const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(33027));
  const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
  const __m256i top = _mm256_set1_epi32(static_cast<int>(kTopByte));
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame + x));
    const __m256i even = _mm256_and_si256(f, lowBytes);
    const __m256i odd = _mm256_srli_epi16(f, 8);
    const __m256i takeEven =
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(even, weight), half), inverse), 6);
    const __m256i takeOdd =
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(odd, weight), half), inverse), 6);
    const __m256i take = _mm256_or_si256(takeEven, _mm256_slli_epi16(takeOdd, 8));
    // Byte sums wrap as the table's 8-bit sums do.
    const __m256i mixed = _mm256_add_epi8(_mm256_sub_epi8(f, take), _mm256_shuffle_epi8(take, nextShuffle));
    const __m256i out = _mm256_or_si256(_mm256_shuffle_epi8(mixed, orderShuffle), _mm256_and_si256(f, top));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + x), out);
  }
  for (; x < n; ++x) frame[x] = BandRounded(frame[x], w, stage);
}

// The fade-in's edge runs through most blocks of sixteen in some frame, so a
// partly revealed block is worked out eight pixels a step like the rest: the
// hidden colour of each pixel's R gathered from the level's table, or, with
// the game's table (its row 0 is black), the one colour every pixel hides as.
MEZRIN_AVX2 void RevealRowAvx2(uint32_t* frame, const uint8_t* order, int32_t n, uint32_t level,
                               const HiddenColours& colours) {
  const uint32_t* hidden = colours.byRed;
  const __m256i levels = _mm256_set1_epi8(static_cast<char>(level));
  const __m256i wideLevels = _mm256_set1_epi32(static_cast<int>(level));
  const __m256i top = _mm256_set1_epi32(static_cast<int>(kTopByte));
  const __m256i lowByte = _mm256_set1_epi32(0xFF);
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(hidden[0]));
  int32_t x = 0;
  for (; x + 32 <= n; x += 32) {
    const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(order + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(mask, levels), levels)) == -1) continue;
    for (int32_t i = x; i < x + 32; i += 8) {
      const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame + i));
      const __m256i orders = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(order + i)));
      const __m256i hiddenHere = _mm256_cmpgt_epi32(orders, wideLevels);
      const __m256i as = colours.oneColour
                             ? colour
                             : _mm256_i32gather_epi32(reinterpret_cast<const int*>(hidden),
                                                      _mm256_and_si256(_mm256_srli_epi32(f, 16), lowByte), 4);
      const __m256i out = _mm256_blendv_epi8(f, _mm256_or_si256(_mm256_and_si256(f, top), as), hiddenHere);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + i), out);
    }
  }
  for (; x < n; ++x) frame[x] = Reveal(frame[x], order[x], level, hidden);
}
#endif

}  // namespace

void TrailRow(uint32_t* frame, const uint32_t* title, int32_t n) {
#if defined(__x86_64__)
  if (HasAvx2()) return TrailRowAvx2(frame, title, n);
#endif
#if defined(__SSE2__)
  TrailRowSse2(frame, title, n);
#else
  for (int32_t x = 0; x < n; ++x) frame[x] = Trail(frame[x], title[x]);
#endif
}

void BandPixels(uint32_t* frame, int32_t n, const uint8_t* keep, const uint8_t* take, int stage) {
#if defined(__x86_64__)
  if (HasAvx512()) return BandPixelsAvx512(frame, n, keep, take, stage);
#endif
  BandPixelsPlain(frame, n, keep, take, stage);
}

void RevealRow(uint32_t* frame, const uint8_t* order, int32_t n, uint32_t level, const HiddenColours& colours) {
  const uint32_t* hidden = colours.byRed;
  int32_t x = 0;
#if defined(__x86_64__)
  if (HasAvx2()) return RevealRowAvx2(frame, order, n, level, colours);
#endif
#if defined(__SSE2__)
  const __m128i levels = _mm_set1_epi8(static_cast<char>(level));
  for (; x + 16 <= n; x += 16) {
    // Sixteen pixels that are all through already are passed over: late in
    // the fade-in that is most of the screen.
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(mask, levels), levels)) == 0xFFFF) continue;
    for (int32_t i = x; i < x + 16; ++i) frame[i] = Reveal(frame[i], order[i], level, hidden);
  }
#endif
  for (; x < n; ++x) frame[x] = Reveal(frame[x], order[x], level, hidden);
}

bool BandPixelsRounded(uint32_t* frame, int32_t n, int w, int stage) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    BandPixelsRoundedAvx2(frame, n, w, stage);
    return true;
  }
#endif
  (void)frame, (void)n, (void)w, (void)stage;
  return false;
}
