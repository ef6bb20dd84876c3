#include "scenes/intro/intro_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "core/control_block.h"
#include "core/numeric.h"
#include "gfxlib/blit.h"
#include "gfxlib/colour_table.h"
#include "scenes/intro/intro_rows.h"
#include "scenes/intro/intro_state.h"

const WarpBand WarpBandTable[kWarpBands] = {{45, 172},  {192, 238}, {255, 300}, {312, 358}, {369, 391},
                                            {420, 455}, {485, 513}, {521, 548}, {582, 597}};

namespace {

uint32_t* FrameRow(int32_t row) { return FrameBuffer + row * kScreenWidth; }

// The part of a 32-bit picture that lies on the screen: its first `rows` rows
// and first `columns` columns; zero of each when there is nothing to read.
struct ScreenCover {
  int32_t rows = 0;
  int32_t columns = 0;
};

ScreenCover WordCover(const Image& image) {
  if (!HasWordPixels(image)) return {};
  return {std::min(image.height, kScreenHeight), std::min(image.width, kScreenWidth)};
}

const uint32_t* PictureRow(const Image& image, int32_t row) {
  return ImageWords(image) + static_cast<size_t>(row) * image.width;
}

uint32_t Channels(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// Stands in for the title where the picture does not reach: black lets the trail show.
const uint32_t kNoTitle[kScreenWidth] = {};

}  // namespace

void CopyStartPicture() { CopyStartPictureRows(0, kScreenHeight); }

void CopyStartPictureRows(int32_t first, int32_t end) {
  const Image& picture = IntroImages.startPicture;
  ScreenCover cover = WordCover(picture);
  for (int32_t y = std::max(first, 0); y < std::min(end, cover.rows); ++y)
    std::memcpy(FrameRow(y), PictureRow(picture, y), cover.columns * sizeof(uint32_t));
}

void TitleAndTrails() { TitleAndTrailsRows(0, kScreenHeight); }

void TitleAndTrailsRows(int32_t first, int32_t end) {
  const Image& picture = IntroImages.introPicture;
  ScreenCover cover = WordCover(picture);
  for (int32_t y = std::max(first, 0); y < std::min(end, kScreenHeight); ++y) {
    const int32_t columns = y < cover.rows ? cover.columns : 0;
    if (columns > 0) TrailRow(FrameRow(y), PictureRow(picture, y), columns);
    TrailRow(FrameRow(y) + columns, kNoTitle, kScreenWidth - columns);
  }
}

namespace {

// Stage 0 leaves every pixel as it was when the take row is one constant k and
// the keep row gives c - k (mod 256) for every c: the game's table does this
// at phase 0 (row 127 reproduces its column, row 0 is zero).
bool IsIdentityStage(const uint8_t* keep, const uint8_t* take) {
  for (int c = 0; c < 256; ++c)
    if (take[c] != take[0] || uint8_t(keep[c] + take[0]) != c) return false;
  return true;
}

}  // namespace

void BandBlend(int32_t phase, int32_t firstRow, int32_t lastRow) {
  if (ColourTable == nullptr || phase < 0 || phase >= kIntroPhaseCycle) return;
  const int w = phase % 128;
  const int stage = phase / 128;
  const uint8_t* keep = ColourRow(127 - w);
  const uint8_t* take = ColourRow(w);
  if (stage == 0 && IsIdentityStage(keep, take)) return;
  const int32_t top = std::max(firstRow, 0);
  const int32_t bottom = std::min(lastRow, kScreenHeight - 1);
  if (top > bottom) return;
  const int32_t n = (bottom - top + 1) * kScreenWidth;
  if (ColourTableIsRounded() && BandPixelsRounded(FrameRow(top), n, w, stage)) return;
  BandPixels(FrameRow(top), n, keep, take, stage);
}

void MaskReveal(int32_t level) {
  HiddenColours hidden;
  if (RevealColours(level, &hidden)) MaskRevealRows(level, hidden, 0, kScreenHeight);
}

bool RevealColours(int32_t level, HiddenColours* hidden) {
  const Image& mask = IntroImages.revealMask;
  if (ColourTable == nullptr || mask.pixels == nullptr || mask.format != kImageBytes || mask.width <= 0) return false;
  const uint8_t* hide = ColourRow(0);
  const uint32_t l = static_cast<uint32_t>(level) & 0xFF;
  // The three chained look-ups depend on a pixel's R alone: worked out once
  // for each R instead of once for each hidden pixel.
  hidden->oneColour = true;
  for (uint32_t red = 0; red < 256; ++red) {
    uint32_t b = hide[red | l];
    uint32_t g = hide[b | l];
    uint32_t r = hide[g | l];
    hidden->byRed[red] = Channels(r, g, b);
    hidden->oneColour = hidden->oneColour && hidden->byRed[red] == hidden->byRed[0];
  }
  return true;
}

void MaskRevealRows(int32_t level, const HiddenColours& hidden, int32_t first, int32_t end) {
  const Image& mask = IntroImages.revealMask;
  const uint32_t l = static_cast<uint32_t>(level) & 0xFF;
  int32_t rows = std::min(mask.height, kScreenHeight);
  int32_t columns = std::min(mask.width, kScreenWidth);
  for (int32_t y = std::max(first, 0); y < std::min(end, rows); ++y)
    RevealRow(FrameRow(y), mask.pixels + static_cast<size_t>(y) * mask.width, columns, l, hidden);
}

void DrawScrollStrip(int32_t scrollPos) { DrawScrollStripRows(scrollPos, 0, kScreenHeight); }

void DrawScrollStripRows(int32_t scrollPos, int32_t first, int32_t end) {
  const Image& strip = IntroImages.scrollStrip;
  if (!HasWordPixels(strip)) return;
  int32_t w = std::min(strip.width, kScrollPeriod);
  const int32_t top = std::max(first, kScrollRow);
  const int32_t bottom = std::min(end, kScrollRow + std::min(strip.height, kScrollHeight));
  if (top >= bottom) return;
  BlitCopy(-scrollPos, top, w, bottom - top, &strip, 0, top - kScrollRow);
  BlitCopy(kScrollPeriod - scrollPos, top, w, bottom - top, &strip, 0, top - kScrollRow);
}

void Warp(int32_t amplitude, int32_t firstRow, int32_t lastRow, bool firstBand) {
  WarpRows(amplitude, firstRow, lastRow, firstBand, 0, kScreenHeight, false);
}

void WarpRows(int32_t amplitude, int32_t firstRow, int32_t lastRow, bool firstBand, int32_t first, int32_t end,
              bool keepRows) {
  if (amplitude < 0) return;
  if (firstBand) amplitude /= 16;  // the top band pinches only gently
  int32_t mid = firstRow + (lastRow - firstRow) / 2;
  if (mid <= 0) return;
  int32_t half = amplitude / 2;
  int32_t top = std::max({firstRow, first, 0});
  int32_t bottom = std::min({lastRow, end - 1, kScreenHeight - 1});
  for (int32_t i = top; i <= bottom; ++i) {
    double angle = (600 - i) * std::numbers::pi / (amplitude + 1);
    int32_t l = SaturatingTrunc(std::sin(angle) * half);
    int32_t m = half - std::abs(l) + (amplitude * (600 - i)) / 800;
    m = std::clamp(m, 0, 800);
    int32_t s = i < mid ? (m * (i - firstRow)) / mid : (m * (lastRow - i)) / mid;
    if (s == 0) continue;  // unpinched, a row reads itself back
    // The pinch reads its row as it was: only the rows it pinches are kept.
    if (keepRows) std::memcpy(SnapshotBuffer + i * kScreenWidth, FrameRow(i), kScreenWidth * sizeof(uint32_t));
    RowWarp(i, s);
  }
}

void RowWarp(int32_t row, int32_t shift) {
  if (row < 0 || row >= kScreenHeight || shift < 0 || shift >= kScreenWidth / 2) return;
  uint32_t* frame = FrameRow(row);
  const uint32_t* snapshot = SnapshotBuffer + row * kScreenWidth;
  std::memset(frame, 0, kScreenWidth * sizeof(uint32_t));
  // The whole snapshot row is squeezed into the middle w pixels, so the pinch
  // narrows the picture instead of magnifying its left part.
  int32_t w = kScreenWidth - 2 * shift;
  // 32 fraction bits, rounded up: pixel k then reads exactly k * 800 / w (the
  // error k / 2^32 stays below the 1 / w gap to the next whole pixel), which
  // 16 bits cannot promise for widths that 800 does not divide.
  const uint64_t step = ((uint64_t{kScreenWidth} << 32) + w - 1) / w;
  for (int32_t k = 0; k < w; ++k) frame[shift + k] = snapshot[(k * step) >> 32];
}
