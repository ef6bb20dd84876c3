#include "audio/mix_kernels.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<bool> gVectorWanted{true};
}  // namespace

void UseVectorKernels(bool use) { gVectorWanted = use; }

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

#define MEZRIN_AVX2 __attribute__((target("avx2")))

// For each lane, the 16-bit frame at the lane's offset from `plane` and the
// one after it, as the low and high half of one 32-bit word. Lane 0's offset is 0.
MEZRIN_AVX2 inline __m256i FramePairs(const int16_t* plane, __m256i offset, bool narrow) {
  if (narrow) {
    // All eight lie within 16 frames of the first: two loads, and a
    // permutation picks each lane's pair out of them.
    const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plane));
    const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plane + 1));
    const __m256i half = _mm256_srli_epi32(offset, 1);
    const __m256 fromEven = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half));
    const __m256 fromOdd = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half));
    return _mm256_castps_si256(_mm256_blendv_ps(fromEven, fromOdd, _mm256_castsi256_ps(_mm256_slli_epi32(offset, 31))));
  }
  // Plain loads: on many processors a gather instruction is slower than this.
  alignas(32) uint32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
  int w[8];
  for (int i = 0; i < 8; ++i) std::memcpy(&w[i], plane + at[i], 4);
  return _mm256_setr_epi32(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
}

// A frame and the one after it as 16-bit halves, times the two interpolation
// weights (1 - w, w), 14 bits each: the interpolated sample.
MEZRIN_AVX2 inline __m256i Lerp(__m256i pairs, __m256i weights) {
  return _mm256_srai_epi32(_mm256_madd_epi16(pairs, weights), 14);
}

// A sample (within 16 bits) times a gain already cut to 14 bits. The gain's
// upper half is zero, so the sample's sign bits there multiply to nothing.
MEZRIN_AVX2 inline __m256i Scale(__m256i sample, __m256i gain14) {
  return _mm256_srai_epi32(_mm256_madd_epi16(sample, gain14), 14);
}

MEZRIN_AVX2 inline void Accumulate(int32_t* mix, __m256i value) {
  __m256i* at = reinterpret_cast<__m256i*>(mix);
  _mm256_storeu_si256(at, _mm256_add_epi32(_mm256_loadu_si256(at), value));
}

// kStepGlide, kGainGlide: the step or the gains change from frame to frame;
// otherwise they stay put through the run. kSameSides: a centred mono voice,
// one product for both sides.
template <int kChannels, bool kStepGlide, bool kGainGlide, bool kSameSides>
MEZRIN_AVX2 void MixVector(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i step = _mm256_set1_epi32(run.step);
  const __m256i one = _mm256_set1_epi32(1 << 14);
  const __m256i fractionMask = _mm256_set1_epi32(0x3FFF);
  const int16_t* leftPlane = run.left;
  const int16_t* rightPlane = run.right;
  const bool narrow = run.narrow;
  // Positions of the eight frames in hand, and how far each moves to the
  // frame eight later: 8 step + (8 k + 28) accel, growing by 64 accel.
  __m256i position =
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(run.fraction)), _mm256_mullo_epi32(k, step));
  __m256i advance = _mm256_slli_epi32(step, 3);
  __m256i advanceGrowth = _mm256_setzero_si256();
  __m256i gainLeft = _mm256_set1_epi32(run.gainLeft);
  __m256i gainRight = _mm256_set1_epi32(run.gainRight);
  __m256i leftGrowth = _mm256_setzero_si256(), rightGrowth = _mm256_setzero_si256();
  if constexpr (kStepGlide) {
    const __m256i accel = _mm256_set1_epi32(run.accel);
    const __m256i triangle = _mm256_setr_epi32(0, 0, 1, 3, 6, 10, 15, 21);
    position = _mm256_add_epi32(position, _mm256_mullo_epi32(triangle, accel));
    advance = _mm256_add_epi32(
        advance, _mm256_mullo_epi32(_mm256_add_epi32(_mm256_slli_epi32(k, 3), _mm256_set1_epi32(28)), accel));
    advanceGrowth = _mm256_slli_epi32(accel, 6);
  }
  if constexpr (kGainGlide) {
    gainLeft = _mm256_add_epi32(gainLeft, _mm256_mullo_epi32(k, _mm256_set1_epi32(run.leftDelta)));
    gainRight = _mm256_add_epi32(gainRight, _mm256_mullo_epi32(k, _mm256_set1_epi32(run.rightDelta)));
    leftGrowth = _mm256_set1_epi32(run.leftDelta * 8);
    rightGrowth = _mm256_set1_epi32(run.rightDelta * 8);
  }
  __m256i left14 = _mm256_srli_epi32(gainLeft, 10);
  __m256i right14 = _mm256_srli_epi32(gainRight, 10);

  for (size_t i = 0; i < frames; i += 8) {
    if (i % 64 == 0) {
      // Every 64 frames, move the planes up to the first lane's frame, so
      // that the positions stay within their 8 integer bits however long the run.
      const uint32_t base = static_cast<uint32_t>(_mm256_cvtsi256_si32(position)) >> 24;
      leftPlane += base;
      rightPlane += base;
      position = _mm256_sub_epi32(position, _mm256_set1_epi32(static_cast<int32_t>(base << 24)));
    }
    const __m256i index = _mm256_srli_epi32(position, 24);
    // The first lane's frame, for the loads; the lanes' offsets from it.
    const int first = _mm256_cvtsi256_si32(index);
    const __m256i offset = _mm256_sub_epi32(index, _mm256_set1_epi32(first));
    _mm_prefetch(reinterpret_cast<const char*>(leftPlane + first + 256), _MM_HINT_T0);
    if constexpr (kChannels == 2) _mm_prefetch(reinterpret_cast<const char*>(rightPlane + first + 256), _MM_HINT_T0);
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(position, 10), fractionMask);
    const __m256i weights = _mm256_or_si256(_mm256_sub_epi32(one, w), _mm256_slli_epi32(w, 16));
    const __m256i left = Lerp(FramePairs(leftPlane + first, offset, narrow), weights);
    if constexpr (kSameSides) {
      const __m256i both = Scale(left, left14);
      Accumulate(mixLeft + i, both);
      Accumulate(mixRight + i, both);
    } else {
      const __m256i right = kChannels == 1 ? left : Lerp(FramePairs(rightPlane + first, offset, narrow), weights);
      Accumulate(mixLeft + i, Scale(left, left14));
      Accumulate(mixRight + i, Scale(right, right14));
    }
    position = _mm256_add_epi32(position, advance);
    if constexpr (kStepGlide) advance = _mm256_add_epi32(advance, advanceGrowth);
    if constexpr (kGainGlide) {
      gainLeft = _mm256_add_epi32(gainLeft, leftGrowth);
      gainRight = _mm256_add_epi32(gainRight, rightGrowth);
      left14 = _mm256_srli_epi32(gainLeft, 10);
      right14 = _mm256_srli_epi32(gainRight, 10);
    }
  }
}

template <int kChannels, bool kStepGlide, bool kGainGlide>
void MixVectorSides(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  const bool same = kChannels == 1 && run.gainLeft == run.gainRight && run.leftDelta == run.rightDelta;
  if (same)
    MixVector<kChannels, kStepGlide, kGainGlide, true>(run, mixLeft, mixRight, frames);
  else
    MixVector<kChannels, kStepGlide, kGainGlide, false>(run, mixLeft, mixRight, frames);
}

template <int kChannels>
void MixVectorRun(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  const bool stepGlide = run.accel != 0;
  const bool gainGlide = run.leftDelta != 0 || run.rightDelta != 0;
  if (stepGlide)
    gainGlide ? MixVectorSides<kChannels, true, true>(run, mixLeft, mixRight, frames)
              : MixVectorSides<kChannels, true, false>(run, mixLeft, mixRight, frames);
  else
    gainGlide ? MixVectorSides<kChannels, false, true>(run, mixLeft, mixRight, frames)
              : MixVectorSides<kChannels, false, false>(run, mixLeft, mixRight, frames);
}

}  // namespace

bool VectorKernelsAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available && gVectorWanted.load(std::memory_order_relaxed);
}

void MixMonoVector(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  MixVectorRun<1>(run, mixLeft, mixRight, frames);
}

void MixStereoVector(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  MixVectorRun<2>(run, mixLeft, mixRight, frames);
}

MEZRIN_AVX2 void SaturateInterleaveVector(const int32_t* left, const int32_t* right, int16_t* out, size_t frames) {
  for (size_t i = 0; i < frames; i += 8) {
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + i));
    const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + i));
    // Unpacking works within each 128-bit half, and so does packing: the two
    // cancel out, leaving the frames in order.
    const __m256i packed = _mm256_packs_epi32(_mm256_unpacklo_epi32(l, r), _mm256_unpackhi_epi32(l, r));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i), packed);
  }
}

#else

bool VectorKernelsAvailable() { return false; }
void SaturateInterleaveVector(const int32_t*, const int32_t*, int16_t*, size_t) {}
void MixMonoVector(const KernelRun&, int32_t*, int32_t*, size_t) {}
void MixStereoVector(const KernelRun&, int32_t*, int32_t*, size_t) {}

#endif
