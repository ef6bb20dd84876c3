/*
 * Hashes memory in two stages: 64-byte stripes feed eight 64-bit accumulators, which are then
 * folded into one value with the seed, the size and the leftover bytes. HashBytes chooses a kernel
 * on its first call; HashBytesUsing lets it consume the whole 1024-byte blocks and advance the
 * read position, then finishes the rest with shared scalar code. The block loops must stay
 * arithmetically identical, since a change to one alone would make the value depend on the
 * machine.
 */
#include "core/frame_hash.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/control_block.h"

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime32 = 0x9E3779B1ull;

// Eight accumulators over 64-byte stripes: each takes a 32 x 32-bit product
// of its word mixed with a key, plus the neighbouring word unmixed, so no
// input bit is lost in a product that happens to be zero. The loop has no
// carried multiplies and vectorises; every compiler gives the same value.
constexpr int kLanes = 8;
constexpr int kStripeBytes = kLanes * 8;
constexpr int kStripesPerBlock = 16;  // accumulators are scrambled once per kilobyte

constexpr uint64_t kKeys[kLanes] = {0xBE4BA423396CFEB8ull, 0x1CAD21F72C81017Cull, 0xDB979083E96DD4DEull,
                                    0x1F67B3B7A4A44072ull, 0x78E5C0CC4EE679CBull, 0x2172FFCC7DD05A82ull,
                                    0x8E2443F7744608B8ull, 0x4C263A81E69035E0ull};

inline uint64_t RotateLeft(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  // The copy allows any alignment of p, which a cast to uint64_t* would not.
  std::memcpy(&v, p, sizeof v);
  return v;  // the words as this (little-endian) machine holds them, like the frame itself
}

inline void AccumulateWords(uint64_t* acc, const uint8_t* stripe) {
  for (int i = 0; i < kLanes; ++i) {
    uint64_t v = Load64(stripe + 8 * i);
    uint64_t mixed = v ^ kKeys[i];
    // i ^ 1 pairs the lanes 0-1, 2-3, 4-5 and 6-7, so each word reaches its own accumulator and
    // its partner's.
    acc[i ^ 1] += v;
    // The low half times the high half always fits 64 bits: a mixed word of 0x0000000300000005
    // adds 15.
    acc[i] += (mixed & 0xFFFFFFFFull) * (mixed >> 32);
  }
}

// Multiplying carries bits only upwards, so the shift first brings high bits down. Both the
// shift-xor and the odd multiplier can be undone, so no two accumulator values become one here.
inline void ScrambleWords(uint64_t* acc) {
  for (int i = 0; i < kLanes; ++i) {
    uint64_t a = acc[i];
    a ^= a >> 47;
    a ^= kKeys[(i + 3) % kLanes];
    acc[i] = a * kPrime32;
  }
}

#if defined(__x86_64__)
// The same arithmetic four lanes at a time, on machines that have it.
__attribute__((target("avx2"))) void AccumulateBlocksAvx2(uint64_t* words, const uint8_t** position,
                                                          const uint8_t* end) {
  const uint8_t* p = *position;
  __m256i acc[2], key[2], scrambleKey[2];
  for (int j = 0; j < 2; ++j) {
    acc[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + 4 * j));
    key[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys + 4 * j));
    // The arguments run from the highest lane to the lowest. For j = 1 they are keys 2, 1, 0 and
    // 7, for lanes 7 to 4, the same (i + 3) % 8 choice as in ScrambleWords.
    scrambleKey[j] = _mm256_set_epi64x(
        static_cast<long long>(kKeys[(4 * j + 6) % kLanes]), static_cast<long long>(kKeys[(4 * j + 5) % kLanes]),
        static_cast<long long>(kKeys[(4 * j + 4) % kLanes]), static_cast<long long>(kKeys[(4 * j + 3) % kLanes]));
  }
  const __m256i prime = _mm256_set1_epi64x(static_cast<long long>(kPrime32));
  while (end - p >= kStripeBytes * kStripesPerBlock) {
    for (int s = 0; s < kStripesPerBlock; ++s, p += kStripeBytes) {
#pragma GCC unroll 2
      for (int j = 0; j < 2; ++j) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * j));
        __m256i mixed = _mm256_xor_si256(v, key[j]);
        // The multiply reads only the low 32 bits of each lane, hence the shifted copy for the
        // high half.
        __m256i product = _mm256_mul_epu32(mixed, _mm256_srli_epi64(mixed, 32));
        // The shuffle swaps the two 64-bit words within each 128-bit half, which is the scalar
        // loop's i ^ 1.
        acc[j] = _mm256_add_epi64(acc[j], _mm256_add_epi64(product, _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2))));
      }
    }
    for (int j = 0; j < 2; ++j) {
      __m256i a = _mm256_xor_si256(acc[j], _mm256_srli_epi64(acc[j], 47));
      a = _mm256_xor_si256(a, scrambleKey[j]);
      // AVX2 has no 64-bit multiply, so a * prime is built from two 32-bit products. What the
      // shift pushes past bit 63 is lost, just as the scalar product wraps.
      __m256i low = _mm256_mul_epu32(a, prime);
      __m256i high = _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), prime), 32);
      acc[j] = _mm256_add_epi64(low, high);
    }
  }
  for (int j = 0; j < 2; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + 4 * j), acc[j]);
  *position = p;
}

// Two lanes at a time: SSE2 is on every x86-64 machine.
void AccumulateBlocksSse2(uint64_t* words, const uint8_t** position, const uint8_t* end) {
  const uint8_t* p = *position;
  __m128i acc[4], key[4], scrambleKey[4];
  for (int j = 0; j < 4; ++j) {
    acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * j));
    key[j] = _mm_set_epi64x(static_cast<long long>(kKeys[2 * j + 1]), static_cast<long long>(kKeys[2 * j]));
    // For j = 3 these are keys 2 and 1, for lanes 7 and 6, as in ScrambleWords.
    scrambleKey[j] = _mm_set_epi64x(static_cast<long long>(kKeys[(2 * j + 4) % kLanes]),
                                    static_cast<long long>(kKeys[(2 * j + 3) % kLanes]));
  }
  const __m128i prime = _mm_set1_epi64x(static_cast<long long>(kPrime32));
  while (end - p >= kStripeBytes * kStripesPerBlock) {
    for (int s = 0; s < kStripesPerBlock; ++s, p += kStripeBytes) {
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
        __m128i mixed = _mm_xor_si128(v, key[j]);
        __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
        acc[j] = _mm_add_epi64(acc[j], _mm_add_epi64(product, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2))));
      }
    }
    for (int j = 0; j < 4; ++j) {
      __m128i a = _mm_xor_si128(acc[j], _mm_srli_epi64(acc[j], 47));
      a = _mm_xor_si128(a, scrambleKey[j]);
      __m128i low = _mm_mul_epu32(a, prime);
      __m128i high = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), prime), 32);
      acc[j] = _mm_add_epi64(low, high);
    }
  }
  // The sums lived in registers during the loop; the caller goes on accumulating from this array.
  for (int j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 2 * j), acc[j]);
  *position = p;
}

#endif

// The plain form of the block loop, whose results the vector versions must reproduce bit for bit.
void AccumulateBlocksPortable(uint64_t* acc, const uint8_t** position, const uint8_t* end) {
  const uint8_t* p = *position;
  while (end - p >= kStripeBytes * kStripesPerBlock) {
    for (int s = 0; s < kStripesPerBlock; ++s, p += kStripeBytes) AccumulateWords(acc, p);
    ScrambleWords(acc);
  }
  *position = p;
}

HashKernel BestKernel() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") ? HashKernel::kAvx2 : HashKernel::kSse2;
#else
  return HashKernel::kPortable;
#endif
}

// Spreads each input bit over the word. Every step can be undone, so different inputs stay
// different; 0 stays 0.
inline uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

}  // namespace

uint64_t HashBytesUsing(HashKernel kernel, const void* data, size_t size, uint64_t seed) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const uint8_t* end = p + size;
  uint64_t acc[kLanes];
  // The seed shifts every lane by a different amount: seed 5 adds 5 to the first and 40 to the
  // last.
  for (int i = 0; i < kLanes; ++i) acc[i] = kKeys[i] + seed * (i + 1);
  switch (kernel) {
#if defined(__x86_64__)
    case HashKernel::kAvx2:
      AccumulateBlocksAvx2(acc, &p, end);
      break;
    case HashKernel::kSse2:
      AccumulateBlocksSse2(acc, &p, end);
      break;
#endif
    default:
      AccumulateBlocksPortable(acc, &p, end);
      break;
  }
  // At most 15 stripes remain, and they are not scrambled. A size of 1100 splits into one block of
  // 1024, one stripe of 64, one word of 8 and 4 single bytes.
  for (; end - p >= kStripeBytes; p += kStripeBytes) AccumulateWords(acc, p);
  uint64_t h = seed ^ (static_cast<uint64_t>(size) * kPrime1);
  // The rotation and multiplication between lanes make their order count. With size 0 the
  // accumulators still hold their starting values, so the result depends on the seed alone.
  for (int i = 0; i < kLanes; ++i) h = RotateLeft(h ^ Avalanche(acc[i]), 27) * kPrime1 + kPrime3;
  for (; end - p >= 8; p += 8) h = RotateLeft(h ^ (Load64(p) * kPrime2), 31) * kPrime1;
  for (; p < end; ++p) h = RotateLeft(h ^ (*p * kPrime3), 11) * kPrime1;
  return Avalanche(h);
}

bool HashKernelAvailable(HashKernel kernel) {
  if (kernel == HashKernel::kPortable) return true;
#if defined(__x86_64__)
  return kernel == HashKernel::kSse2 || __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
  // The processor is asked once, on the first call.
  static const HashKernel kernel = BestKernel();
  return HashBytesUsing(kernel, data, size, seed);
}

// At 800 x 600 words this is 1,920,000 bytes, exactly 1875 blocks, so no tail is left over.
uint64_t HashFrameBuffer() { return HashBytes(FrameBuffer, kScreenPixels * sizeof(uint32_t)); }
