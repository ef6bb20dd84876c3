#include "paint/level2_rocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "scenes/level2/level2_shapes.h"

using paint::AlphaPicture;
using paint::CropToAlpha;
using paint::GradientNoise;
using paint::Mix;
using paint::PaintRandom;
using paint::Rgb;
using paint::SmoothStep;
using paint::ToByte;
using paint::ToWord;

namespace {

struct RockColours {
  Rgb a, b;
};

// A rock is painted from its kind's arc colours, so an arc's colours tell
// which rocks it joins.
RockColours ColoursOfKind(int kind) {
  const RgbColour& a = ArcColours[kind].a;
  const RgbColour& b = ArcColours[kind].b;
  return {{float(a.red), float(a.green), float(a.blue)}, {float(b.red), float(b.green), float(b.blue)}};
}

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

enum class Surface {
  kFrosted,   // smooth stone under speckled frost
  kCrystal,   // flat facets with bright edges
  kCratered,  // pitted and dusty
  kNugget,    // smooth, polished, with a hard highlight
  kVeined,    // dark stone with pale veins
  kLava,      // a dark crust over glowing cracks
};

struct RockDesign {
  int size;      // the longer side before cropping
  float aspect;  // the shorter side as a share of the longer
  float tilt;    // how the long axis is turned
  float lumps;   // how far the outline wanders from an ellipse
  int corners;   // > 0: a faceted outline with this many corners
  Surface surface;
  uint64_t seed;
};

const RockDesign kDesigns[kRockKinds] = {
    {100, 0.82f, 0.3f, 0.16f, 0, Surface::kFrosted, 1},   {84, 0.70f, -0.6f, 0.0f, 7, Surface::kCrystal, 2},
    {72, 0.86f, 0.9f, 0.0f, 6, Surface::kCrystal, 3},     {124, 0.78f, -0.2f, 0.20f, 0, Surface::kCratered, 4},
    {62, 0.80f, 1.2f, 0.12f, 0, Surface::kNugget, 5},     {112, 0.72f, 0.6f, 0.24f, 0, Surface::kCratered, 6},
    {90, 0.90f, -1.0f, 0.26f, 0, Surface::kFrosted, 7},   {132, 0.66f, 0.15f, 0.18f, 0, Surface::kVeined, 8},
    {104, 0.76f, -0.8f, 0.22f, 0, Surface::kCratered, 9}, {94, 0.84f, 0.5f, 0.18f, 0, Surface::kLava, 10},
};

struct Crater {
  float x, y, r;
};

// The outline: distance from the middle, in units of the rock's radius, for
// each direction; a lumpy ellipse or a polygon with uneven corners.
class Outline {
 public:
  Outline(const RockDesign& design, PaintRandom& random) : design_(design) {
    for (int k = 0; k < 6; ++k) {
      amplitude_[k] = design.lumps * random.Range(0.2f, 1.0f) / (1 + 0.6f * k);
      phase_[k] = random.Range(0, kFullTurn);
    }
    for (int k = 0; k < design.corners; ++k) {
      cornerAngle_.push_back((k + random.Range(-0.3f, 0.3f)) * kFullTurn / design.corners);
      cornerRadius_.push_back(random.Range(0.82f, 1.0f));
    }
  }

  float Radius(float angle) const {
    if (design_.corners == 0) {
      float r = 1;
      for (int k = 0; k < 6; ++k) r += amplitude_[k] * std::cos((k + 2) * angle + phase_[k]);
      return r / (1 + design_.lumps);
    }
    // Between two corners the edge is a straight line.
    const int n = design_.corners;
    const float a = std::fmod(angle + kFullTurn, kFullTurn);
    for (int k = 0; k < n; ++k) {
      const float a0 = std::fmod(cornerAngle_[k] + kFullTurn, kFullTurn);
      float a1 = std::fmod(cornerAngle_[(k + 1) % n] + kFullTurn, kFullTurn);
      if (a1 <= a0) a1 += kFullTurn;
      float t = a;
      if (t < a0) t += kFullTurn;
      if (t < a0 || t >= a1) continue;
      const float x0 = cornerRadius_[k] * std::cos(a0), y0 = cornerRadius_[k] * std::sin(a0);
      const float x1 = cornerRadius_[(k + 1) % n] * std::cos(a1), y1 = cornerRadius_[(k + 1) % n] * std::sin(a1);
      // Where the ray at angle a meets the segment (x0, y0)-(x1, y1).
      const float dx = std::cos(t), dy = std::sin(t);
      const float ex = x1 - x0, ey = y1 - y0;
      const float den = dx * ey - dy * ex;
      if (std::fabs(den) < 1e-6f) return cornerRadius_[k];
      return (x0 * ey - y0 * ex) / den;
    }
    return 1;
  }

 private:
  const RockDesign& design_;
  float amplitude_[6] = {};
  float phase_[6] = {};
  std::vector<float> cornerAngle_, cornerRadius_;
};

// The nearest and the second-nearest of a few scattered points, for facets.
struct Facets {
  std::vector<float> px, py, nx, ny;
  explicit Facets(PaintRandom& random, int count) {
    for (int k = 0; k < count; ++k) {
      px.push_back(random.Range(-1, 1));
      py.push_back(random.Range(-1, 1));
      nx.push_back(random.Range(-0.7f, 0.7f));
      ny.push_back(random.Range(-0.7f, 0.7f));
    }
  }
  // The facet at (x, y) and how close the point lies to its edge (0 on it).
  int Nearest(float x, float y, float* edge) const {
    float best = 1e9f, second = 1e9f;
    int index = 0;
    for (size_t k = 0; k < px.size(); ++k) {
      const float d = (x - px[k]) * (x - px[k]) + (y - py[k]) * (y - py[k]);
      if (d < best) {
        second = best;
        best = d;
        index = static_cast<int>(k);
      } else if (d < second) {
        second = d;
      }
    }
    *edge = std::sqrt(second) - std::sqrt(best);
    return index;
  }
};

}  // namespace

AlphaPicture PaintRock(int kind) {
  const RockDesign& design = kDesigns[kind];
  const RockColours colours = ColoursOfKind(kind);
  PaintRandom random(0xA57E0000u + design.seed);
  const Outline outline(design, random);
  const GradientNoise noise(design.seed * 7919);
  const Facets facets(random, design.corners > 0 ? 9 : 0);
  std::vector<Crater> craters;
  if (design.surface == Surface::kCratered || design.surface == Surface::kFrosted) {
    const int count = design.surface == Surface::kCratered ? 9 : 3;
    for (int k = 0; k < count; ++k) {
      const float a = random.Range(0, kFullTurn), d = std::sqrt(random.Unit()) * 0.7f;
      craters.push_back({d * std::cos(a), d * std::sin(a), random.Range(0.08f, 0.24f)});
    }
  }

  const int size = design.size;
  AlphaPicture picture(size, size);
  const float half = size * 0.5f;
  const float radius = half - 2;  // the outline stays two pixels inside the square
  const float cs = std::cos(design.tilt), sn = std::sin(design.tilt);
  // Light from the upper left, soft: the game turns the rock, and a hard
  // shadow would spin with it.
  const float lx = -0.5f, ly = -0.55f, lz = 0.67f;

  // The rock's height over its outline, for the shading's slopes.
  auto height = [&](float ux, float uy) {
    // ux, uy: the rock's own frame, the long axis along x, 1 at the outline.
    const float d = std::sqrt(ux * ux + uy * uy);
    const float edge = outline.Radius(std::atan2(uy, ux));
    const float t = std::min(d / edge, 1.0f);
    float h = std::sqrt(std::max(0.0f, 1 - t * t));
    h += 0.12f * (noise.Fractal(ux * 2.2f, uy * 2.2f, 4) - 0.5f);
    for (const Crater& c : craters) {
      const float cd = std::sqrt((ux - c.x) * (ux - c.x) + (uy - c.y) * (uy - c.y)) / c.r;
      // A bowl sunk in by its size, and a low rim thrown up round it.
      if (cd < 1)
        h -= 0.64f * c.r * (1 - cd * cd);
      else if (cd < 1.4f)
        h += 4.8f * c.r * (1.4f - cd) * (cd - 1);
    }
    return h;
  };

  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float sx = (x + 0.5f - half) / radius, sy = (y + 0.5f - half) / radius;
      // Into the rock's frame: turned, and stretched across its short axis.
      const float ux = sx * cs + sy * sn, uy = (-sx * sn + sy * cs) / design.aspect;
      const float d = std::sqrt(ux * ux + uy * uy);
      const float edge = outline.Radius(std::atan2(uy, ux));
      // Coverage over about one pixel of the outline, measured on screen.
      const float inside = (edge - d) * radius * design.aspect + 0.5f;
      if (inside <= 0) continue;
      const float alpha = std::min(inside, 1.0f);

      const float step = 1.0f / radius;
      const float hx = (height(ux + step, uy) - height(ux - step, uy)) / (2 * step);
      const float hy = (height(ux, uy + step) - height(ux, uy - step)) / (2 * step);
      float nx = -hx * 0.35f, ny = -hy * 0.35f;
      float facetEdge = 1;
      if (design.corners > 0) {
        const int f = facets.Nearest(ux, uy, &facetEdge);
        nx = facets.nx[f] + ux * 0.4f;
        ny = facets.ny[f] + uy * 0.4f;
      }
      // Back to the picture's frame for the light.
      const float wx = nx * cs - ny * sn, wy = nx * sn + ny * cs;
      const float norm = std::sqrt(wx * wx + wy * wy + 1);
      const float diffuse = std::max(0.0f, (wx * lx + wy * ly + lz) / norm);
      const float rim = SmoothStep(0.6f, 1.0f, d / edge);

      const float mottle = noise.Fractal(ux * 3 + 10, uy * 3, 5);
      Rgb base;
      switch (design.surface) {
        case Surface::kFrosted: {
          base = Mix(colours.a * 0.55f, colours.b * 0.9f, SmoothStep(0.35f, 0.7f, mottle));
          const float frost = SmoothStep(0.55f, 0.8f, noise.Fractal(ux * 9, uy * 9 - 4, 3));
          base = Mix(base, colours.b, frost * 0.6f);
          break;
        }
        case Surface::kCrystal: {
          base = Mix(colours.a * 0.7f, colours.b * 0.8f, mottle);
          base = Mix(base, Rgb{255, 255, 255} * 0.5f + colours.a * 0.5f, SmoothStep(0.06f, 0.0f, facetEdge) * 0.7f);
          break;
        }
        case Surface::kCratered: {
          base = Mix(colours.a * 0.5f, colours.b * 0.75f, mottle);
          const float dust = noise.Fractal(ux * 14, uy * 14, 2);
          base = base * (0.85f + 0.3f * dust);
          break;
        }
        case Surface::kNugget:
          base = Mix(colours.a * 0.75f, colours.b, mottle);
          break;
        case Surface::kVeined: {
          base = colours.a * (0.6f + 0.6f * mottle);
          const float vein = SmoothStep(0.8f, 0.94f, noise.Ridged(ux * 1.8f - 3, uy * 1.8f + 2, 4));
          base = Mix(base, colours.b, vein);
          break;
        }
        case Surface::kLava:
          base = colours.a * (0.16f + 0.14f * mottle) + Rgb{16, 4, 2};
          break;
      }
      Rgb c = base * (0.35f + 0.8f * diffuse) * (1 - 0.45f * rim);
      if (design.surface == Surface::kNugget || design.surface == Surface::kCrystal) {
        // A hard highlight where the surface faces halfway between light and eye.
        const float hxv = lx, hyv = ly, hzv = lz + 1;
        const float hn = std::sqrt(hxv * hxv + hyv * hyv + hzv * hzv);
        const float shine = std::pow(std::max(0.0f, (wx * hxv + wy * hyv + hzv) / (norm * hn)), 40.0f);
        c = c + Rgb{255, 250, 230} * shine * 0.8f;
      }
      if (design.surface == Surface::kLava) {
        // Cracks glow from inside, brightest where they are widest; unlit by the sun.
        const float ridge = noise.Ridged(ux * 2.0f + 5, uy * 2.0f, 4);
        const float warm = SmoothStep(0.55f, 0.8f, ridge);
        const float crack = SmoothStep(0.72f, 0.88f, ridge);
        const float heat = SmoothStep(0.86f, 0.97f, ridge);
        c = c + colours.a * (0.3f * warm);
        c = Mix(c, colours.a, crack * (1 - rim * 0.4f));
        c = Mix(c, colours.b, heat * 0.85f);
      }
      picture.colour.At(x, y) = ToWord(c);
      picture.alpha.At(x, y) = ToByte(255 * alpha);
    }
  return CropToAlpha(picture, 1);
}
