// The AVX2 versions of the sky's passes (level2_background_avx2.cpp, compiled
// for AVX2 alone): called only while WideVectorsInUse().
#pragma once

#include <cstdint>

// The smear of rows 1 .. height - 2 of a frame of `width` columns, the
// border left as it is; the same bytes as the baseline SmearFrame.
void SmearFrameAvx2(uint32_t* frame, int32_t width, int32_t height);
