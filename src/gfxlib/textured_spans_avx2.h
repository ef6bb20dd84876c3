// The AVX2 versions of the blended textured span (textured_spans_avx2.cpp,
// compiled for AVX2 alone): called only while WideVectorsInUse().
#pragma once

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

inline bool RowsFitWideIndex(const SpanTexels& texture) {
  return int64_t{texture.maxRow} * texture.stride + texture.maxColumn < (int64_t{1} << 29);
}
