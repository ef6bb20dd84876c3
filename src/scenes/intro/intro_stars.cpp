/*
 * Flies stars outward from the screen centre and brightens the frame where they land. PlaceStars
 * works out each position from the star's age, restarts stars that have left the screen and sorts
 * the others by row. PaintStarRows only reads those plots, so it can paint any stretch of rows
 * once PlaceStars has filled them. The stars and the time of the last pass live in
 * Intro.starField.
 */
#include <algorithm>
#include <cmath>

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/colour_table.h"
#include "scenes/intro/intro_effects.h"
#include "scenes/intro/intro_state.h"

namespace {

// A star brightens the frame through the table rows its colour picture names.
void PaintStar(int32_t x, int32_t y) {
  const Image& colours = IntroImages.starColours;
  if (ColourTable == nullptr || !HasWordPixels(colours) || x >= colours.width || y >= colours.height) return;
  uint32_t q = ImageWords(colours)[static_cast<size_t>(y) * colours.width + x];
  uint32_t& f = FrameBuffer[y * kScreenWidth + x];
  uint32_t r = ColourRow((q >> 16) & 0xFF)[(f >> 16) & 0xFF];
  uint32_t g = ColourRow((q >> 8) & 0xFF)[(f >> 8) & 0xFF];
  uint32_t b = ColourRow(q & 0xFF)[f & 0xFF];
  f = (f & 0xFF000000) | (r << 16) | (g << 8) | b;
}

}  // namespace

void ResetStar(int k) {
  Star& star = Intro.starField.stars[k];
  int32_t x = 0, y = 0;
  do {
    x = NextRandom() % 784 - 392;
    y = NextRandom() % 584 - 292;
  } while (x == 0 && y == 0);  // a star needs a direction to fly in
  star.x = static_cast<float>(x);
  star.y = static_cast<float>(y);
  star.birth = FrameClock;
  // Scales the direction to length 1, so all stars fly equally fast: a start at (3, 4) gives f =
  // 0.2 and (0.6, 0.8).
  float f = 1.0f / std::sqrt(static_cast<float>(x * x + y * y));
  star.vx = star.x * f;
  star.vy = star.y * f;
}

void ResetAllStars() {
  for (int k = 0; k < kStarCount; ++k) ResetStar(k);
}

void PlaceStars(StarPlots* plots) {
  StarField& field = Intro.starField;
  uint32_t now = FrameClock;
  // After a gap of more than 1000 on FrameClock the whole field starts afresh. The unsigned
  // difference stays right when the clock wraps.
  if (!field.started || now - field.lastPass > 1000) ResetAllStars();
  field.started = true;
  int16_t x[kStarCount], y[kStarCount];
  int32_t count = 0;
  for (int k = 0; k < kStarCount; ++k) {
    const Star& star = field.stars[k];
    uint32_t age = now - star.birth;
    // Distance grows with the square of the age: 1000 gives 10 pixels, 2000 gives 40. The product
    // is taken in double because 32 bits would overflow from age 65536.
    float d = static_cast<float>(static_cast<double>(age) * age) * 0.00001f;
    int32_t sx = SaturatingTrunc(400.0f + star.x + star.vx * d);
    int32_t sy = SaturatingTrunc(300.0f + star.y + star.vy * d);
    if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) {
      // A restarted star is not plotted until the next pass.
      ResetStar(k);
      continue;
    }
    x[count] = static_cast<int16_t>(sx);
    y[count] = static_cast<int16_t>(sy);
    ++count;
  }
  field.lastPass = now;
  // Counted into their rows, each row keeping the field's order: two stars on
  // one pixel brighten it in the order they always did.
  plots->count = count;
  std::fill(plots->rowStart, plots->rowStart + kScreenHeight + 1, 0);
  // Counting one slot up makes the running sum give each row's start: stars in rows 0, 0 and 2
  // yield 0, 2, 2, 3, so row 1 is empty.
  for (int32_t i = 0; i < count; ++i) ++plots->rowStart[y[i] + 1];
  for (int32_t row = 0; row < kScreenHeight; ++row) plots->rowStart[row + 1] += plots->rowStart[row];
  int32_t next[kScreenHeight];
  std::copy(plots->rowStart, plots->rowStart + kScreenHeight, next);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at = next[y[i]]++;
    plots->x[at] = x[i];
    plots->y[at] = y[i];
  }
}

void PaintStarRows(const StarPlots& plots, int32_t first, int32_t end) {
  first = std::max(first, 0);
  end = std::min(end, kScreenHeight);
  if (first >= end) return;
  for (int32_t i = plots.rowStart[first]; i < plots.rowStart[end]; ++i) PaintStar(plots.x[i], plots.y[i]);
}

void DrawStars() {
  StarPlots plots;
  PlaceStars(&plots);
  PaintStarRows(plots, 0, kScreenHeight);
}
