// A small painting kit for level 1's pixel art: a canvas of 0x00RRGGBB words,
// colours as floats, a position hash for grain, and the few shapes the
// pictures are built from. Everything is deterministic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Scale(const Rgb& c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb Add(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

inline uint32_t ToWord(const Rgb& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
inline Rgb FromWord(uint32_t w) {
  return {static_cast<float>((w >> 16) & 0xFF), static_cast<float>((w >> 8) & 0xFF), static_cast<float>(w & 0xFF)};
}

// 0..1 from an integer position: the grain of every surface.
inline float Grain(int x, int y, int salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise in 0..1 at a given cell size.
inline float SmoothNoise(float x, float y, int salt) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  const float fx = s(x - x0), fy = s(y - y0);
  const float a = Grain(x0, y0, salt), b = Grain(x0 + 1, y0, salt);
  const float c = Grain(x0, y0 + 1, salt), d = Grain(x0 + 1, y0 + 1, salt);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> words;

  Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), words(static_cast<size_t>(w) * h, fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t Get(int x, int y) const { return Inside(x, y) ? words[static_cast<size_t>(y) * width + x] : 0; }
  void Set(int x, int y, uint32_t w) {
    if (Inside(x, y)) words[static_cast<size_t>(y) * width + x] = w;
  }
  void Set(int x, int y, const Rgb& c) { Set(x, y, ToWord(c)); }
  void Fill(int x0, int y0, int x1, int y1, uint32_t w) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) words[static_cast<size_t>(y) * width + x] = w;
  }
  void Fill(int x0, int y0, int x1, int y1, const Rgb& c) { Fill(x0, y0, x1, y1, ToWord(c)); }
  // Adds light: c times k onto what is there.
  void Glow(int x, int y, const Rgb& c, float k) {
    if (!Inside(x, y) || k <= 0) return;
    Set(x, y, Add(FromWord(Get(x, y)), Scale(c, k)));
  }
  void Disc(float cx, float cy, float radius, const Rgb& c) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
      for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        if (dx * dx + dy * dy <= radius * radius) Set(x, y, c);
      }
  }
  void Line(float x0, float y0, float x1, float y1, const Rgb& c) {
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
    }
  }
};

// Keyed sprites treat black as transparent: opaque art never writes 0.
inline uint32_t Opaque(uint32_t w) { return w == 0 ? 0x010101u : w; }
inline uint32_t Opaque(const Rgb& c) { return Opaque(ToWord(c)); }

// The mask colours must never appear in the level picture, where the game
// would not care but a reader of the picture would take them for mask.
inline uint32_t NotMaskColour(uint32_t w) {
  if (w == 0xFFFFFFu) return 0xFEFEFEu;
  if (w == 0xFF0000u) return 0xFE0202u;
  return w;
}

// Writes a canvas as a 24-bit TGA, the layout the game reads. false, with a
// message, when it cannot.
bool SaveCanvas(const std::string& path, const Canvas& canvas);
