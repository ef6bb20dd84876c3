// What every picture of the pack is painted with: colours in floats and the
// one rule that turns them into the pack's bytes, the noise surfaces are
// grained with, canvases of 0x00RRGGBB words or grey bytes, and saving them
// where the scene's description puts them. The same inputs paint the same
// picture on every machine: nothing here reads the clock or the game's
// generator, and the noise uses only integer hashing and float arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/numeric.h"

namespace paint {

// The painters that turn angles in floats share one pi.
inline constexpr float kPi = std::numbers::pi_v<float>;

// ---- colour

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(const Rgb& a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(const Rgb& a, const Rgb& b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A channel of the pack: half a step added and the fraction cut off, held to
// 0..255, so light piled up past any bound stays white and a NaN is black.
// The pack's bytes hold to this rule: it lifts the largest float below a half
// to 1, where rounding to nearest would not, and level 2's sky has five such
// pixels.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(SaturatingTrunc(v + 0.5f), 0, 255)); }
inline uint32_t ToWord(const Rgb& c) {
  return (uint32_t{ToByte(c.r)} << 16) | (uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
}
inline Rgb FromWord(uint32_t w) {
  return {static_cast<float>((w >> 16) & 0xFF), static_cast<float>((w >> 8) & 0xFF), static_cast<float>(w & 0xFF)};
}

// 0 below edge0, 1 above edge1, a smooth S between.
inline float SmoothStep(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// ---- noise

// 0..1 in 65,536 steps from an integer position: the grain of every surface.
inline float Grain(int x, int y, int salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}
// Smooth value noise in 0..1 over the Grain lattice, one cell per unit.
float SmoothNoise(float x, float y, int salt);
// SmoothNoise summed over octaves of halving size and weight, 0..1.
float FractalNoise(float x, float y, int octaves, int salt);

// 0..1 in 2^24 steps from an integer position, a hash of its own: finer than
// Grain where a picture is enlarged on the screen.
float FineGrain(int x, int y, int salt);
// Value noise over the FineGrain lattice in octaves 2.03 apart, so their
// lattices never line up, 0..1.
float FineNoise(float x, float y, int octaves, int salt);

// splitmix64: small, fast and the same everywhere.
class PaintRandom {
 public:
  explicit PaintRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Unit();                     // 0 <= v < 1
  float Range(float lo, float hi);  // lo <= v < hi
  int Below(int n);                 // 0 .. n-1

 private:
  uint64_t state_;
};

// Two-dimensional gradient noise over a 256-cell lattice that repeats, its
// gradients drawn from a PaintRandom of the given seed.
class GradientNoise {
 public:
  explicit GradientNoise(uint64_t seed);
  float At(float x, float y) const;  // about -1..1
  // Octaves of halving size and weight, 0..1 around 0.5.
  float Fractal(float x, float y, int octaves) const;
  // 1 - |noise| summed the same way: ridges along the noise's zero lines, 0..1.
  float Ridged(float x, float y, int octaves) const;

 private:
  uint8_t perm_[512];
  float gx_[256], gy_[256];
};

// ---- canvases

// Words 0x00RRGGBB, top row first. Get and Set ignore what falls outside, so
// shapes may run over the edge.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> words;

  Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), words(static_cast<size_t>(w) * h, fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& At(int x, int y) { return words[static_cast<size_t>(y) * width + x]; }
  uint32_t Get(int x, int y) const { return Inside(x, y) ? words[static_cast<size_t>(y) * width + x] : 0; }
  void Set(int x, int y, uint32_t w) {
    if (Inside(x, y)) words[static_cast<size_t>(y) * width + x] = w;
  }
  void Set(int x, int y, const Rgb& c) { Set(x, y, ToWord(c)); }
  void Fill(int x0, int y0, int x1, int y1, uint32_t w);
  void Fill(int x0, int y0, int x1, int y1, const Rgb& c) { Fill(x0, y0, x1, y1, ToWord(c)); }
  // Adds light: c times k onto what is there.
  void Glow(int x, int y, const Rgb& c, float k);
  void Disc(float cx, float cy, float radius, const Rgb& c);
  void Line(float x0, float y0, float x1, float y1, const Rgb& c);
};

struct GreyCanvas {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  GreyCanvas(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h, 0) {}
  uint8_t& At(int x, int y) { return bytes[static_cast<size_t>(y) * width + x]; }
};

// A colour picture drawn turned and blended, and the grey picture the game
// merges into it as its alpha: same size, 0 transparent, 255 opaque.
struct AlphaPicture {
  Canvas colour;
  GreyCanvas alpha;
  AlphaPicture(int w, int h) : colour(w, h), alpha(w, h) {}
};

// The smallest picture holding every pixel with alpha, with `border` fully
// transparent rows and columns round it, so the game's nearest-texel lookups
// at the very edge of a turned picture find nothing to show.
AlphaPicture CropToAlpha(const AlphaPicture& picture, int border);

// Calls paintRow(y) for every y in 0..rows-1, spread over a few threads. Each
// row must be painted from its own inputs alone, so the result is the same
// however the rows are shared out.
void PaintRows(int rows, const std::function<void(int)>& paintRow);

// ---- saving

// Writes the canvas where the scene's description puts it, as the kind of TGA
// it names; false with a message on standard error when it cannot.
bool SaveColourPicture(const std::string& packDir, const DataFile& file, const Canvas& canvas);
bool SaveGreyPicture(const std::string& packDir, const DataFile& file, const GreyCanvas& canvas);

}  // namespace paint
