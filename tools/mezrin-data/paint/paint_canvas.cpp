/*
 * Draws simple shapes on canvases, crops pictures to their visible part, shares rows among threads
 * and hands finished canvases to the pack writer. Discs, lines and glows go through Set, which
 * drops points outside the canvas, while Fill clips its own bounds.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "pack/pack_writer.h"
#include "paint/paint_kit.h"

namespace paint {

// x1 and y1 are exclusive, and an empty or reversed rectangle paints nothing.
void Canvas::Fill(int x0, int y0, int x1, int y1, uint32_t w) {
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) words[static_cast<size_t>(y) * width + x] = w;
}

void Canvas::Glow(int x, int y, const Rgb& c, float k) {
  if (!Inside(x, y) || k <= 0) return;
  // The sum becomes bytes again on each call, so faint light does not pile up: 100 + 0.4 is stored
  // as 100.
  Set(x, y, FromWord(Get(x, y)) + c * k);
}

void Canvas::Disc(float cx, float cy, float radius, const Rgb& c) {
  for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
    for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
      // Distance is measured from pixel centres: radius 1 round (5, 5) paints the four pixels from
      // (4, 4) to (5, 5).
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= radius * radius) Set(x, y, c);
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, const Rgb& c) {
  // The added 1 keeps each step under a pixel, leaving no gaps, and avoids dividing by zero when
  // both ends coincide.
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    // Floor sends -0.3 to -1, outside the canvas; a plain cast would paint it in column 0.
    Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
  }
}

AlphaPicture CropToAlpha(const AlphaPicture& picture, int border) {
  int left = picture.alpha.width, right = -1, top = picture.alpha.height, bottom = -1;
  for (int y = 0; y < picture.alpha.height; ++y)
    for (int x = 0; x < picture.alpha.width; ++x)
      if (picture.alpha.bytes[static_cast<size_t>(y) * picture.alpha.width + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // right stays -1 when no pixel has alpha; the result is then a small, fully transparent picture.
  if (right < 0) return AlphaPicture(2 * border + 1, 2 * border + 1);
  // Visible columns 10 to 14 with a border of 2 give a width of 5 + 4 = 9.
  AlphaPicture out(right - left + 1 + 2 * border, bottom - top + 1 + 2 * border);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const size_t from = static_cast<size_t>(y) * picture.alpha.width + x;
      out.colour.At(x - left + border, y - top + border) = picture.colour.words[from];
      out.alpha.At(x - left + border, y - top + border) = picture.alpha.bytes[from];
    }
  return out;
}

void PaintRows(int rows, const std::function<void(int)>& paintRow) {
  std::atomic<int> next{0};
  auto worker = [&] {
    // Each thread takes the next unpainted row, so slow rows don't hold up a fixed share.
    for (int y = next++; y < rows; y = next++) paintRow(y);
  };
  // hardware_concurrency may return 0, hence the floor of one worker, which is the calling thread
  // itself.
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned k = 1; k < workers; ++k) threads.emplace_back(worker);
  worker();
  for (std::thread& t : threads) t.join();
}

bool SaveColourPicture(const std::string& packDir, const DataFile& file, const Canvas& canvas) {
  Image image;
  image.format = kImageWords;
  image.width = canvas.width;
  image.height = canvas.height;
  // The image borrows the canvas's memory without copying it, so nothing is freed here.
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(canvas.words.data()));
  return WritePackPicture(packDir, file, image);
}

bool SaveGreyPicture(const std::string& packDir, const DataFile& file, const GreyCanvas& canvas) {
  Image image;
  image.format = kImageBytes;
  image.width = canvas.width;
  image.height = canvas.height;
  image.pixels = const_cast<uint8_t*>(canvas.bytes.data());
  return WritePackPicture(packDir, file, image);
}
}  // namespace paint
