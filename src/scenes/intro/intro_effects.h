// The intro's full-screen effects on the FrameBuffer. Each one reads its
// picture only where the picture really has pixels: a missing or smaller
// picture leaves that part of the effect out.
#pragma once

#include <cstdint>

#include "core/control_block.h"
#include "scenes/intro/intro_rows.h"
#include "scenes/intro/intro_state.h"

struct WarpBand {
  int32_t firstRow;
  int32_t lastRow;
};

constexpr int kWarpBands = 9;
extern const WarpBand WarpBandTable[kWarpBands];

// Every effect but the stars reads and writes only the rows it draws; the
// ...Rows forms draw rows first .. end - 1 of the whole-screen effect.

// Copies the fade-in background over the frame, as far as the picture reaches.
void CopyStartPicture();
void CopyStartPictureRows(int32_t first, int32_t end);
// Title pixels replace the frame; elsewhere the frame darkens and rotates its channels.
void TitleAndTrails();
void TitleAndTrailsRows(int32_t first, int32_t end);
void BandBlend(int32_t phase, int32_t firstRow, int32_t lastRow);
// Hides every pixel whose reveal byte is above level (0..255).
void MaskReveal(int32_t level);
// The colours hidden pixels take at this level; false when there is no mask
// or table to reveal through (nothing is hidden).
bool RevealColours(int32_t level, HiddenColours* hidden);
void MaskRevealRows(int32_t level, const HiddenColours& hidden, int32_t first, int32_t end);
// Lays the text strip along the bottom rows, scrolled left by scrollPos.
void DrawScrollStrip(int32_t scrollPos);
void DrawScrollStripRows(int32_t scrollPos, int32_t first, int32_t end);
// Pinches the band's rows from the SnapshotBuffer's copy of them.
void Warp(int32_t amplitude, int32_t firstRow, int32_t lastRow, bool firstBand);
// The band's rows among first .. end - 1; with keepRows each pinched row is
// first copied to the SnapshotBuffer from the frame.
void WarpRows(int32_t amplitude, int32_t firstRow, int32_t lastRow, bool firstBand, int32_t first, int32_t end,
              bool keepRows);
void RowWarp(int32_t row, int32_t shift);

// Where this pass's stars land, sorted by row (stars of one row in the
// field's order), so that rows can be finished one stretch at a time.
struct StarPlots {
  int32_t count = 0;
  int16_t x[kStarCount];
  int16_t y[kStarCount];
  int32_t rowStart[kScreenHeight + 1];  // the plots of row y: rowStart[y] .. rowStart[y + 1] - 1
};
// Flies the stars on (restarting those that left the screen) and fills plots.
void PlaceStars(StarPlots* plots);
// Brightens the frame under the plots in rows first .. end - 1.
void PaintStarRows(const StarPlots& plots, int32_t first, int32_t end);
void DrawStars();
void ResetStar(int k);
void ResetAllStars();
