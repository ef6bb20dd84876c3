/*
 * Turns float colours and seeded noise into pixels, and hands finished canvases to the pack
 * writer. A seed starts a PaintRandom, whose draws shuffle the noise's table and set its
 * gradients; At blends the gradients, and Fractal and Ridged sum At over octaves. The order of the
 * draws is part of the result: one more or fewer shifts what later draws return.
 */
#include "paint/level2_paint.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "pack/pack_writer.h"

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t ToByte(float v) {
  // Written as a negation so that NaN also ends as 0 instead of reaching the cast.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

uint32_t ToWord(const Rgb& c) { return (uint32_t{ToByte(c.r)} << 16) | (uint32_t{ToByte(c.g)} << 8) | ToByte(c.b); }

float SmoothStep(float edge0, float edge1, float v) {
  // The edges may fall: from 0.05 to 0, v = 0.01 gives t = 0.8 and a result of 0.896. Equal edges
  // would divide by zero.
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

uint64_t PaintRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest value is 16777215/16777216, never rounded up
// to 1.
float PaintRandom::Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

float PaintRandom::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

int PaintRandom::Below(int n) { return n <= 0 ? 0 : static_cast<int>((Next() >> 33) % static_cast<uint64_t>(n)); }

GradientNoise::GradientNoise(uint64_t seed) {
  PaintRandom random(seed);
  for (int i = 0; i < 256; ++i) perm_[i] = static_cast<uint8_t>(i);
  for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[random.Below(i + 1)]);
  for (int i = 0; i < 256; ++i) {
    // The second copy lets At add two numbers of up to 255 and read on without wrapping.
    perm_[256 + i] = perm_[i];
    // Gradients spread evenly round the circle, so no direction dominates.
    const float a = (i + random.Unit() * 0.5f) * (6.2831853f / 256.0f);
    gx_[i] = std::cos(a);
    gy_[i] = std::sin(a);
  }
}

float GradientNoise::At(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  // The mask wraps negative cells too: -1 becomes 255.
  const int ix = static_cast<int>(fx) & 255, iy = static_cast<int>(fy) & 255;
  const float dx = x - fx, dy = y - fy;
  auto corner = [&](int cx, int cy, float ox, float oy) {
    const int h = perm_[perm_[(ix + cx) & 255] + ((iy + cy) & 255)];
    return gx_[h] * ox + gy_[h] * oy;
  };
  // The weight has no slope at 0 or 1, so neighbouring cells join without a crease.
  const float u = dx * dx * dx * (dx * (dx * 6 - 15) + 10);
  const float v = dy * dy * dy * (dy * (dy * 6 - 15) + 10);
  const float top = corner(0, 0, dx, dy) + (corner(1, 0, dx - 1, dy) - corner(0, 0, dx, dy)) * u;
  const float bottom = corner(0, 1, dx, dy - 1) + (corner(1, 1, dx - 1, dy - 1) - corner(0, 1, dx, dy - 1)) * u;
  return (top + (bottom - top) * v) * 1.41f;
}

float GradientNoise::Fractal(float x, float y, int octaves) const {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is turned and offset, so the lattice never lines up.
    sum += At(x + o * 17.3f, y - o * 9.1f) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    // Turns the point by about 37 degrees and doubles its length; y still needs the old x, hence
    // the temporary.
    const float turned = x * 1.6f - y * 1.2f;
    y = x * 1.2f + y * 1.6f;
    x = turned;
  }
  // Needs at least one octave, or this is 0 / 0.
  return std::clamp(0.5f + 0.5f * sum / weight, 0.0f, 1.0f);
}

float GradientNoise::Ridged(float x, float y, int octaves) const {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    const float n = 1.0f - std::fabs(At(x + o * 31.7f, y + o * 5.3f));
    sum += n * n * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return std::clamp(sum / weight, 0.0f, 1.0f);
}

AlphaPicture CropToAlpha(const AlphaPicture& picture, int border) {
  // The bounds start inside out, so right stays -1 if no pixel has alpha.
  int left = picture.alpha.width, right = -1, top = picture.alpha.height, bottom = -1;
  for (int y = 0; y < picture.alpha.height; ++y)
    for (int x = 0; x < picture.alpha.width; ++x)
      if (picture.alpha.bytes[static_cast<size_t>(y) * picture.alpha.width + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return AlphaPicture(2 * border + 1, 2 * border + 1);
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
    // The shared counter hands out each row once, and a thread with quick rows simply takes more.
    for (int y = next++; y < rows; y = next++) paintRow(y);
  };
  // hardware_concurrency may report 0; the calling thread counts as one worker.
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned k = 1; k < workers; ++k) threads.emplace_back(worker);
  worker();
  for (std::thread& t : threads) t.join();
}

bool SaveColourPicture(const std::string& packDir, const DataFile& file, const ColourCanvas& canvas) {
  Image image;
  image.format = 2;
  image.width = canvas.width;
  image.height = canvas.height;
  // The image borrows the canvas's memory, so the canvas must outlive the write.
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(canvas.words.data()));
  return WritePackPicture(packDir, file, image);
}

bool SaveGreyPicture(const std::string& packDir, const DataFile& file, const GreyCanvas& canvas) {
  Image image;
  image.format = 1;
  image.width = canvas.width;
  image.height = canvas.height;
  image.pixels = const_cast<uint8_t*>(canvas.bytes.data());
  return WritePackPicture(packDir, file, image);
}
