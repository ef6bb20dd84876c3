// The intro's full-screen effects on the FrameBuffer. Each one reads its
// picture only where the picture really has pixels: a missing or smaller
// picture leaves that part of the effect out.
#pragma once

#include <cstdint>

struct WarpBand {
  int32_t firstRow;
  int32_t lastRow;
};

constexpr int kWarpBands = 9;
extern const WarpBand WarpBandTable[kWarpBands];

// Copies the fade-in background over the frame, as far as the picture reaches.
void CopyStartPicture();
// Title pixels replace the frame; elsewhere the frame darkens and rotates its channels.
void TitleAndTrails();
void BandBlend(int32_t phase, int32_t firstRow, int32_t lastRow);
// Hides every pixel whose reveal byte is above level (0..255).
void MaskReveal(int32_t level);
// Lays the text strip along the bottom rows, scrolled left by scrollPos.
void DrawScrollStrip(int32_t scrollPos);
void Warp(int32_t amplitude, int32_t firstRow, int32_t lastRow, bool firstBand);
void RowWarp(int32_t row, int32_t shift);
void DrawStars();
void ResetStar(int k);
void ResetAllStars();
