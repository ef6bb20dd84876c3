// The AVX2 versions of the sky's passes (level2_background_avx2.cpp, compiled
// for AVX2 alone): called only while WideVectorsInUse().
#pragma once

#include <cstdint>

// The smear of rows 1 .. height - 2 of a frame of `width` columns, the
// border left as it is; the same bytes as the baseline SmearFrame.
void SmearFrameAvx2(uint32_t* frame, int32_t width, int32_t height);

// One row of the sky's blend with the game's rounded table: each pixel keeps
// 127 - a of its channels and takes a of the sky pixel its green displaces
// it to (window[x + shift[green]]), a from `weights`; the top byte stays.
// The same bytes as the baseline blend; width a multiple of 8.
void BlendSkyRowAvx2(uint32_t* row, const uint32_t* window, const uint8_t* weights, const int32_t* shift,
                     int32_t width);
