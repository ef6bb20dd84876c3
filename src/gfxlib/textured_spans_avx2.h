// The AVX2 versions of the blended textured span (textured_spans_avx2.cpp,
// compiled for AVX2 alone): called only while WideVectorsInUse().
#pragma once

#include <cstddef>
#include <cstdint>

// The texture as a span reads it, clamped to columns 0..maxColumn and rows
// 0..maxRow.
struct SpanTexels {
  const uint32_t* texels;
  int32_t stride, maxColumn, maxRow;
};

// Depth 1 and the rounded table: screen columns first..last blended with the
// texels at u, v (16.16, stepping by du, dv a column with 32-bit wrap), every
// pixel with its own texel, eight at a time. The texture's texels must be
// addressable with 31-bit indices (RowsFitWideIndex).
void BlendSpanRoundedAvx2(const SpanTexels& texture, uint32_t* screen, int64_t first, int64_t last, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv);

// Each texel weighed for the rounded table: the share of each colour,
// (c * a + 63) / 127, in its byte, and a itself in the top byte.
void WeighTexelsAvx2(const uint32_t* texels, size_t count, uint32_t* weighed);

// The same blend from weighed texels: the screen keeps 127 - a of each
// channel and gains the texel's shares.
void BlendWeighedSpanAvx2(const SpanTexels& weighed, uint32_t* screen, int64_t first, int64_t last, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv);

inline bool RowsFitWideIndex(const SpanTexels& texture) {
  return int64_t{texture.maxRow} * texture.stride + texture.maxColumn < (int64_t{1} << 29);
}
