// The vectorised inner loops of the mixer, for processors that have them.
// They compute exactly what the portable loop in mix_voice.cpp computes, up
// to the last bit of the interpolation weight.
#pragma once

#include <cstddef>
#include <cstdint>

// One run of a voice: a multiple of 8 frames. The planes must be readable 32
// frames past the last frame the run uses. Positions are counted from `left`
// and `right` in 8.24 fixed point; frame k of the run reads position
// fraction + k * step + k * (k - 1) / 2 * accel (the loops move their base
// along every 64 frames, so the 8 integer bits never overflow: steps are at
// most 100,000 / 44,100).
struct KernelRun {
  const int16_t* left;  // the source frame the run starts in, in each channel's plane
  const int16_t* right;
  uint32_t fraction;            // 8.24, below 1 << 24
  int32_t step;                 // 8.24 source frames per output frame
  int32_t accel;                // 8.24 change of step per output frame
  int32_t gainLeft, leftDelta;  // gains, 24-bit fixed point, and their change per frame
  int32_t gainRight, rightDelta;
  bool narrow;  // no step in the run exceeds 2 frames
};

// True when this processor runs the vectorised loops and they are not turned off.
bool VectorKernelsAvailable();
// Turns the vectorised loops off or back on (tests compare both ways).
void UseVectorKernels(bool use);
void MixMonoVector(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames);
void MixStereoVector(const KernelRun& run, int32_t* mixLeft, int32_t* mixRight, size_t frames);

// out = left and right interleaved, saturated to 16 bits; frames a multiple of 8.
void SaturateInterleaveVector(const int32_t* left, const int32_t* right, int16_t* out, size_t frames);
