/*
 * Makes repeatable pseudo-random values and builds smooth noise fields from them. The free
 * functions hold no state: each hashes or looks up the lattice points round a position and blends
 * them, and the octave versions sum ever finer, fainter copies. PaintRandom instead changes its
 * state on a draw, so the order of calls decides the values. GradientNoise uses up its draws in
 * the constructor and afterwards only reads its tables.
 */
#include <algorithm>
#include <cmath>

#include "paint/paint_kit.h"

namespace paint {

float SmoothNoise(float x, float y, int salt) {
  // floor, not a bare cast, keeps the fractions in 0..1 left of zero: -0.25 lies in cell -1 at
  // 0.75.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  const float fx = s(x - x0), fy = s(y - y0);
  const float a = Grain(x0, y0, salt), b = Grain(x0 + 1, y0, salt);
  const float c = Grain(x0, y0 + 1, salt), d = Grain(x0 + 1, y0 + 1, salt);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float FractalNoise(float x, float y, int octaves, int salt) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += SmoothNoise(x, y, salt + o) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    x *= 2;
    y *= 2;
  }
  // Dividing by the summed amplitudes keeps the range of a single octave: three octaves weigh 1 +
  // 0.5 + 0.25 = 1.75. At least one octave is needed, or this is 0 / 0.
  return sum / weight;
}

float FineGrain(int x, int y, int salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(salt) * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The top 24 bits fit a float exactly; the divisor is their largest value, so both 0 and 1 can
  // occur.
  return static_cast<float>(h >> 8) / 16777215.0f;
}

float FineNoise(float x, float y, int octaves, int salt) {
  float total = 0, norm = 0, amp = 1;
  for (int o = 0; o < octaves; ++o, x *= 2.03f, y *= 2.03f, amp *= 0.5f) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = FineGrain(ix, iy, salt + o), b = FineGrain(ix + 1, iy, salt + o);
    const float c = FineGrain(ix, iy + 1, salt + o), d = FineGrain(ix + 1, iy + 1, salt + o);
    total += amp * ((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy);
    norm += amp;
  }
  return total / norm;
}

uint64_t PaintRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float PaintRandom::Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

float PaintRandom::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

// A count of zero or less returns 0 without a draw, leaving the sequence where it was.
int PaintRandom::Below(int n) { return n <= 0 ? 0 : static_cast<int>((Next() >> 33) % static_cast<uint64_t>(n)); }

GradientNoise::GradientNoise(uint64_t seed) {
  PaintRandom random(seed);
  for (int i = 0; i < 256; ++i) perm_[i] = static_cast<uint8_t>(i);
  for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[random.Below(i + 1)]);
  for (int i = 0; i < 256; ++i) {
    // The second copy lets At add a permuted value and a row, at most 255 + 255, without wrapping
    // the index.
    perm_[256 + i] = perm_[i];
    // Gradients spread evenly round the circle, so no direction dominates.
    const float a = (i + random.Unit() * 0.5f) * (6.2831853f / 256.0f);
    gx_[i] = std::cos(a);
    gy_[i] = std::sin(a);
  }
}

float GradientNoise::At(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  // The mask repeats the pattern every 256 cells and takes negative cells too: -1 becomes 255.
  const int ix = static_cast<int>(fx) & 255, iy = static_cast<int>(fy) & 255;
  const float dx = x - fx, dy = y - fy;
  auto corner = [&](int cx, int cy, float ox, float oy) {
    const int h = perm_[perm_[(ix + cx) & 255] + ((iy + cy) & 255)];
    return gx_[h] * ox + gy_[h] * oy;
  };
  const float u = dx * dx * dx * (dx * (dx * 6 - 15) + 10);
  const float v = dy * dy * dy * (dy * (dy * 6 - 15) + 10);
  const float top = corner(0, 0, dx, dy) + (corner(1, 0, dx - 1, dy) - corner(0, 0, dx, dy)) * u;
  const float bottom = corner(0, 1, dx, dy - 1) + (corner(1, 1, dx - 1, dy - 1) - corner(0, 1, dx, dy - 1)) * u;
  // With unit gradients the blend peaks near 0.707, so this stretches it to about -1..1.
  return (top + (bottom - top) * v) * 1.41f;
}

float GradientNoise::Fractal(float x, float y, int octaves) const {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is turned and offset, so the lattice never lines up.
    sum += At(x + o * 17.3f, y - o * 9.1f) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    // Turns the point by about 37 degrees and doubles its distance: (1, 0) becomes (1.6, 1.2), of
    // length 2. The new x waits in a local because y still needs the old one.
    const float turned = x * 1.6f - y * 1.2f;
    y = x * 1.2f + y * 1.6f;
    x = turned;
  }
  return std::clamp(0.5f + 0.5f * sum / weight, 0.0f, 1.0f);
}

float GradientNoise::Ridged(float x, float y, int octaves) const {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Zero crossings of the noise become crests of 1; squaring then narrows them, as 0.5 drops to
    // 0.25.
    const float n = 1.0f - std::fabs(At(x + o * 31.7f, y + o * 5.3f));
    sum += n * n * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return std::clamp(sum / weight, 0.0f, 1.0f);
}

}  // namespace paint
