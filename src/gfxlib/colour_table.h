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

// The blend rows of the game's own table weigh a channel c by w as c * w /
// 127 rounded. Drawers may work that out instead of reading the rows, with
// the same bytes, while ColourTable is the table last found to be so.
bool ColourTableIsRounded();
// Looks at the current table's rows 0..127 (after they were filled or changed).
void CheckColourTableRounding();
// (c * w + 63) / 127 for c 0..255, w 0..127: the rows' rule.
constexpr int RoundedWeight(int c, int w) { return (c * w + 63) / 127; }

void GfxInit();
void InitRowOffsets();
