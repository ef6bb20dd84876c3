// What level 2's pictures are painted with: colours in floats, a seeded
// generator of the painter's own and gradient noise drawn from it, and
// canvases that become the pack's TGA files. The same seed paints the same
// picture on every machine: nothing here reads the clock or the game's
// generator, and the noise uses only integer hashing and float arithmetic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data_files.h"

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(const Rgb& a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(const Rgb& a, const Rgb& b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb Mix(const Rgb& a, const Rgb& b, float t);
// 0x00RRGGBB, each channel rounded and held to 0..255.
uint32_t ToWord(const Rgb& c);
uint8_t ToByte(float v);

float SmoothStep(float edge0, float edge1, float v);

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

struct ColourCanvas {
  int width = 0, height = 0;
  std::vector<uint32_t> words;  // 0x00RRGGBB, top row first
  ColourCanvas(int w, int h) : width(w), height(h), words(static_cast<size_t>(w) * h, 0) {}
  uint32_t& At(int x, int y) { return words[static_cast<size_t>(y) * width + x]; }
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
  ColourCanvas colour;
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

// Writes the canvas where the scene's description puts it, as the kind of TGA
// it names; false with a message on standard error when it cannot.
bool SaveColourPicture(const std::string& packDir, const DataFile& file, const ColourCanvas& canvas);
bool SaveGreyPicture(const std::string& packDir, const DataFile& file, const GreyCanvas& canvas);
