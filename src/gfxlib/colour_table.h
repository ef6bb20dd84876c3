// The colour table and the row offsets, built once by GfxInit.
#pragma once

#include <cstdint>

constexpr int kColourTableRows = 384;
constexpr int kRowOffsetCount = 2048;

// 384 rows of 256 bytes: rows 0..255 from "coltab.dat", row 256 + k a copy of
// row 127 - k. Blending adds T[127 - k][old] + T[k][new] per channel.
extern uint8_t* ColourTable;
// Entry i is i * 800, the first pixel of screen row i.
extern int32_t RowOffsetTable[kRowOffsetCount];

inline const uint8_t* ColourRow(int row) { return ColourTable + row * 256; }

void GfxInit();
void InitRowOffsets();
