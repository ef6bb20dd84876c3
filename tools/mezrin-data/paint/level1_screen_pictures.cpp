// The three video screens' pictures in level 1 and their static. A screen
// shows a 170 x 90 window panning slowly over one picture, so each picture
// is busy everywhere: whatever part of it is in view has something to see.
// Every pixel comes from fixed hashes and formulas: the pack is the same on
// every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "pack/pack_parts.h"
#include "paint/paint_kit.h"
#include "paint/text_render.h"
#include "scenes/level1/level1_files.h"

using paint::FineGrain;
using paint::FineNoise;
using paint::kPi;
using paint::Mix;
using paint::Rgb;
using paint::ToWord;

namespace {

// A picture built up in floats, so light can pile up past white and shapes
// blend softly before the one rounding at the end.
class LightCanvas {
 public:
  LightCanvas(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb& At(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  void Blend(int x, int y, Rgb c, float alpha) {
    if (!Inside(x, y) || alpha <= 0) return;
    Rgb& p = At(x, y);
    p = Mix(p, c, std::min(alpha, 1.0f));
  }
  void Add(int x, int y, Rgb c, float k) {
    if (!Inside(x, y) || k <= 0) return;
    Rgb& p = At(x, y);
    p = p + c * k;
  }

  // A soft round light: full at the centre, gone at the radius.
  void Glow(float cx, float cy, float radius, Rgb c, float k) {
    int x0 = static_cast<int>(cx - radius) - 1, x1 = static_cast<int>(cx + radius) + 1;
    int y0 = static_cast<int>(cy - radius) - 1, y1 = static_cast<int>(cy + radius) + 1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
        if (d < 1) Add(x, y, c, k * (1 - d) * (1 - d));
      }
  }

  // An antialiased line of the given width, blended or added.
  void Line(float ax, float ay, float bx, float by, float width, Rgb c, float alpha, bool additive = false) {
    float half = width * 0.5f;
    int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1));
    int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1));
    int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1));
    int y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1));
    float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
        float px = x + 0.5f - ax, py = y + 0.5f - ay;
        float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
        float d = std::hypot(px - t * dx, py - t * dy);
        float cover = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
        if (additive)
          Add(x, y, c, cover * alpha);
        else
          Blend(x, y, c, cover * alpha);
      }
  }

  void Circle(float cx, float cy, float radius, float width, Rgb c, float alpha) {
    int steps = std::max(24, static_cast<int>(radius * 0.8f));
    for (int i = 0; i < steps; ++i) {
      float a0 = 2 * kPi * i / steps, a1 = 2 * kPi * (i + 1) / steps;
      Line(cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
           cy + radius * std::sin(a1), width, c, alpha);
    }
  }

  void Disc(float cx, float cy, float radius, Rgb c, float alpha) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
      for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        Blend(x, y, c, alpha * std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
      }
  }

  void Box(int x0, int y0, int x1, int y1, Rgb c, float alpha) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Blend(x, y, c, alpha);
  }

  // A line of text with its top-left at (x, y).
  bool Text(const std::string& text, int x, int y, int size, FontFace face, Rgb c, float alpha = 1) {
    TextBitmap bitmap;
    if (!RenderText(text, size, face, &bitmap)) return false;
    for (int ty = 0; ty < bitmap.height; ++ty)
      for (int tx = 0; tx < bitmap.width; ++tx)
        Blend(x + tx, y + ty, c, alpha * bitmap.coverage[static_cast<size_t>(ty) * bitmap.width + tx] / 255.0f);
    return true;
  }

  // Every other row a little darker, as on a tube.
  void ScanLines(float dim) {
    for (int y = 1; y < height_; y += 2)
      for (int x = 0; x < width_; ++x) At(x, y) = At(x, y) * (1 - dim);
  }

  bool Save(const std::string& packDir, const DataFile& file) const {
    paint::Canvas words(width_, height_);
    for (size_t i = 0; i < px_.size(); ++i) words.words[i] = ToWord(px_[i]);
    return paint::SaveColourPicture(packDir, file, words);
  }

 private:
  int width_, height_;
  std::vector<Rgb> px_;
};

// A night sky of stars over a grid of right ascension and declination, with
// constellation figures and their names.
bool PaintStarChart(LightCanvas* c) {
  const int w = c->Width(), h = c->Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float haze = FineNoise(x / 140.0f, y / 140.0f, 4, 11);
      float band = std::exp(-std::pow((y - 0.55f * h + 0.35f * (x - w / 2)) / 90.0f, 2));  // the galaxy's band
      c->At(x, y) = Mix(Rgb{4, 6, 22}, Rgb{30, 22, 70}, haze * 0.6f) + Rgb{36, 30, 52} * (band * haze);
    }
  // The grid bends like a projection of the sphere.
  const Rgb grid{70, 110, 170};
  for (int k = -6; k <= 6; ++k) {
    for (int s = 0; s < 80; ++s) {
      float t0 = s / 80.0f, t1 = (s + 1) / 80.0f;
      auto meridian = [&](float t) {
        float yy = t * h, bend = std::sin(t * kPi) * k * 18.0f;
        return std::pair<float, float>{w / 2.0f + k * 62.0f + bend, yy};
      };
      auto [ax, ay] = meridian(t0);
      auto [bx, by] = meridian(t1);
      c->Line(ax, ay, bx, by, 1.0f, grid, 0.45f);
    }
  }
  for (int k = 1; k < 9; ++k) {
    float base = k * h / 9.0f;
    for (int s = 0; s < 120; ++s) {
      float x0 = s * w / 120.0f, x1 = (s + 1) * w / 120.0f;
      auto curve = [&](float x) { return base + 22.0f * std::cos((x - w / 2.0f) / w * kPi) - 22.0f; };
      c->Line(x0, curve(x0), x1, curve(x1), 1.0f, grid, k % 3 == 0 ? 0.55f : 0.3f);
    }
  }
  // Stars: a brightness from a steep power so most are faint.
  for (int i = 0; i < 1400; ++i) {
    float sx = FineGrain(i, 1, 21) * w, sy = FineGrain(i, 2, 21) * h;
    float mag = std::pow(FineGrain(i, 3, 21), 6.0f);
    float tint = FineGrain(i, 4, 21);
    Rgb colour = tint < 0.3f ? Rgb{255, 200, 150} : tint < 0.7f ? Rgb{255, 250, 240} : Rgb{170, 200, 255};
    c->Glow(sx, sy, 1.5f + mag * 7.0f, colour, 0.5f + mag * 1.5f);
  }
  struct Figure {
    const char* name;
    float x, y;
    std::vector<std::pair<float, float>> stars;  // relative to (x, y)
  };
  const Figure figures[] = {
      {"LIFT MAJOR", 90, 60, {{0, 0}, {40, 18}, {80, 10}, {100, 50}, {60, 70}, {40, 18}}},
      {"THE LADDER", 330, 40, {{0, 0}, {8, 40}, {16, 80}, {24, 120}, {32, 160}}},
      {"CRANE", 520, 110, {{0, 60}, {40, 0}, {110, 20}, {150, 70}, {130, 110}}},
      {"APPLE", 160, 290, {{0, 20}, {30, 0}, {60, 20}, {50, 55}, {10, 55}, {0, 20}}},
      {"ROCKET", 430, 330, {{30, 0}, {0, 60}, {10, 130}, {50, 130}, {60, 60}, {30, 0}}},
      {"THE KEY", 60, 440, {{0, 30}, {30, 0}, {60, 30}, {30, 60}, {0, 30}, {150, 30}, {150, 60}}},
      {"SCRAP HEAP", 560, 420, {{0, 80}, {40, 20}, {70, 50}, {100, 0}, {130, 80}}},
  };
  for (const Figure& f : figures) {
    for (size_t i = 0; i + 1 < f.stars.size(); ++i)
      c->Line(f.x + f.stars[i].first, f.y + f.stars[i].second, f.x + f.stars[i + 1].first, f.y + f.stars[i + 1].second,
              1.2f, Rgb{120, 170, 255}, 0.55f);
    for (const auto& [dx, dy] : f.stars) {
      c->Glow(f.x + dx, f.y + dy, 9, Rgb{200, 220, 255}, 1.4f);
      c->Disc(f.x + dx, f.y + dy, 1.6f, Rgb{255, 255, 255}, 1);
    }
    if (!c->Text(f.name, static_cast<int>(f.x), static_cast<int>(f.y) - 22, 12, FontFace::kSans, Rgb{150, 190, 255},
                 0.9f))
      return false;
  }
  // Coordinates along the edges, as a printed chart has them.
  for (int k = 0; k < 12; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "%02dh", k * 2);
    if (!c->Text(label, 8 + k * w / 12, h - 22, 11, FontFace::kMono, Rgb{110, 150, 210}, 0.8f)) return false;
  }
  return true;
}

// A blueprint of one of the building's machines: gears on shafts, a piston,
// a pipe run, dimension lines and a title block.
bool PaintBlueprint(LightCanvas* c) {
  const int w = c->Width(), h = c->Height();
  const Rgb paper{18, 52, 120}, ink{225, 235, 255};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float stain = FineNoise(x / 90.0f, y / 90.0f, 3, 31);
      Rgb p = Mix(paper, Rgb{28, 70, 150}, stain * 0.7f);
      if (x % 20 == 0 || y % 20 == 0) p = Mix(p, ink, (x % 100 == 0 || y % 100 == 0) ? 0.22f : 0.1f);
      c->At(x, y) = p;
    }
  // Gears: teeth as a square wave on the rim.
  struct Gear {
    float x, y, r;
    int teeth;
  };
  const Gear gears[] = {{170, 170, 95, 24}, {310, 215, 55, 14}, {395, 130, 36, 10},
                        {560, 240, 80, 20}, {200, 420, 60, 16}, {470, 440, 45, 12}};
  for (const Gear& g : gears) {
    const int steps = g.teeth * 8;
    for (int i = 0; i < steps; ++i) {
      auto rim = [&](int k) {
        float a = 2 * kPi * k / steps;
        float r = (k / 4) % 2 == 0 ? g.r : g.r - 9;
        return std::pair<float, float>{g.x + r * std::cos(a), g.y + r * std::sin(a)};
      };
      auto [ax, ay] = rim(i);
      auto [bx, by] = rim(i + 1);
      c->Line(ax, ay, bx, by, 1.6f, ink, 0.95f);
    }
    c->Circle(g.x, g.y, g.r * 0.62f, 1.0f, ink, 0.7f);
    c->Circle(g.x, g.y, g.r * 0.18f, 1.6f, ink, 0.95f);
    for (int s = 0; s < 6; ++s) {
      float a = s * kPi / 3;
      c->Line(g.x + g.r * 0.18f * std::cos(a), g.y + g.r * 0.18f * std::sin(a), g.x + g.r * 0.62f * std::cos(a),
              g.y + g.r * 0.62f * std::sin(a), 1.0f, ink, 0.6f);
    }
    // Centre marks.
    c->Line(g.x - g.r - 12, g.y, g.x + g.r + 12, g.y, 0.8f, ink, 0.45f);
    c->Line(g.x, g.y - g.r - 12, g.x, g.y + g.r + 12, 0.8f, ink, 0.45f);
  }
  // A piston in its cylinder, hatched in section.
  c->Line(620, 360, 700, 360, 1.6f, ink, 0.9f);
  c->Line(620, 420, 700, 420, 1.6f, ink, 0.9f);
  c->Line(620, 360, 620, 420, 1.6f, ink, 0.9f);
  for (int k = 0; k < 10; ++k) c->Line(624 + k * 6, 362, 624 + k * 6 + 14, 376, 0.8f, ink, 0.5f);
  c->Line(660, 390, 560, 240, 2.0f, ink, 0.9f);  // the connecting rod to the big gear
  // A pipe run with flanges along the bottom.
  for (int x = 40; x < w - 40; x += 4) c->Line(x, 505, x + 4, 505, 1.4f, ink, 0.9f);
  for (int x = 40; x < w - 40; x += 4) c->Line(x, 525, x + 4, 525, 1.4f, ink, 0.9f);
  for (int x = 60; x < w - 40; x += 90) c->Box(x, 498, x + 6, 532, ink, 0.8f);
  // Dimension lines with arrow heads and figures.
  auto dimension = [&](float x0, float y0, float x1, float text) {
    c->Line(x0, y0, x1, y0, 0.9f, ink, 0.85f);
    c->Line(x0, y0, x0 + 8, y0 - 4, 0.9f, ink, 0.85f);
    c->Line(x0, y0, x0 + 8, y0 + 4, 0.9f, ink, 0.85f);
    c->Line(x1, y0, x1 - 8, y0 - 4, 0.9f, ink, 0.85f);
    c->Line(x1, y0, x1 - 8, y0 + 4, 0.9f, ink, 0.85f);
    char figure[16];
    std::snprintf(figure, sizeof figure, "%.1f", text);
    return c->Text(figure, static_cast<int>((x0 + x1) / 2) - 14, static_cast<int>(y0) - 18, 11, FontFace::kMono, ink);
  };
  if (!dimension(75, 40, 265, 190.0f) || !dimension(480, 140, 640, 160.0f) || !dimension(140, 490, 260, 120.5f) ||
      !dimension(425, 380, 515, 90.0f))
    return false;
  // Title block at the bottom right.
  c->Box(470, h - 28, w - 10, h - 27, ink, 0.9f);
  if (!c->Text("PUMP WORKS No. 7  -  SHEET 3 OF 5", 380, h - 24, 13, FontFace::kMono, ink)) return false;
  if (!c->Text("GEAR TRAIN, ELEVATOR 2", 30, 300, 12, FontFace::kMono, ink, 0.85f)) return false;
  if (!c->Text("DO NOT OIL WHILE RUNNING", 420, 60, 12, FontFace::kMono, ink, 0.85f)) return false;
  return true;
}

// The little man as a poster: big round head, cap, overalls, one hand waving,
// on a sunburst, printed in halftone dots.
bool PaintPortrait(LightCanvas* c) {
  const int w = c->Width(), h = c->Height();
  const float cx = w * 0.5f, cy = h * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = std::atan2(y - cy, x - cx);
      bool ray = static_cast<int>(std::floor((a + kPi) / (2 * kPi) * 28)) % 2 == 0;
      c->At(x, y) = ray ? Rgb{236, 170, 60} : Rgb{214, 120, 44};
    }
  // The figure in flat colours.
  auto ellipse = [&](float ex, float ey, float rx, float ry, Rgb col) {
    for (int y = static_cast<int>(ey - ry) - 1; y <= static_cast<int>(ey + ry) + 1; ++y)
      for (int x = static_cast<int>(ex - rx) - 1; x <= static_cast<int>(ex + rx) + 1; ++x) {
        float d = std::hypot((x + 0.5f - ex) / rx, (y + 0.5f - ey) / ry);
        c->Blend(x, y, col, std::clamp((1 - d) * std::min(rx, ry), 0.0f, 1.0f));
      }
  };
  const Rgb skin{250, 214, 170}, overall{40, 80, 170}, shirt{200, 40, 40}, dark{30, 24, 30};
  ellipse(cx, cy + 200, 150, 150, shirt);                         // shoulders
  ellipse(cx, cy + 230, 110, 140, overall);                       // bib of the overalls
  c->Line(cx - 70, cy + 100, cx - 50, cy + 200, 14, overall, 1);  // braces
  c->Line(cx + 70, cy + 100, cx + 50, cy + 200, 14, overall, 1);
  c->Disc(cx - 50, cy + 200, 8, Rgb{240, 220, 90}, 1);  // buttons
  c->Disc(cx + 50, cy + 200, 8, Rgb{240, 220, 90}, 1);
  c->Line(cx + 140, cy + 160, cx + 230, cy - 10, 34, shirt, 1);  // the waving arm
  ellipse(cx + 238, cy - 30, 30, 34, skin);
  ellipse(cx, cy - 20, 118, 128, skin);      // head
  ellipse(cx - 116, cy - 10, 20, 30, skin);  // ears
  ellipse(cx + 116, cy - 10, 20, 30, skin);
  ellipse(cx, cy - 120, 125, 50, Rgb{60, 150, 70});       // cap
  ellipse(cx + 70, cy - 92, 90, 18, Rgb{40, 120, 50});    // its peak
  ellipse(cx - 42, cy - 30, 14, 18, Rgb{255, 255, 255});  // eyes
  ellipse(cx + 42, cy - 30, 14, 18, Rgb{255, 255, 255});
  ellipse(cx - 38, cy - 26, 7, 9, dark);
  ellipse(cx + 46, cy - 26, 7, 9, dark);
  ellipse(cx, cy + 8, 16, 13, Rgb{236, 150, 120});  // nose
  for (int i = 0; i < 24; ++i) {                    // smile
    float a0 = kPi * (0.15f + 0.7f * i / 24), a1 = kPi * (0.15f + 0.7f * (i + 1) / 24);
    c->Line(cx + 55 * std::cos(a0), cy + 30 + 30 * std::sin(a0), cx + 55 * std::cos(a1), cy + 30 + 30 * std::sin(a1), 5,
            dark, 1);
  }
  ellipse(cx - 70, cy + 20, 18, 10, Rgb{245, 160, 150});  // cheeks
  ellipse(cx + 70, cy + 20, 18, 10, Rgb{245, 160, 150});
  // Halftone: each 6 x 6 cell darkens to a dot whose size follows the cell's
  // darkness, which gives the print its grain at the screens' scale.
  LightCanvas flat = *c;
  const int cell = 6;
  for (int by = 0; by < h; by += cell)
    for (int bx = 0; bx < w; bx += cell) {
      Rgb mean;
      int n = 0;
      for (int y = by; y < std::min(by + cell, h); ++y)
        for (int x = bx; x < std::min(bx + cell, w); ++x, ++n) mean = mean + flat.At(x, y);
      mean = mean * (1.0f / n);
      float light = (mean.r + mean.g + mean.b) / 765.0f;
      float radius = (1 - light) * cell * 0.75f;
      for (int y = by; y < std::min(by + cell, h); ++y)
        for (int x = bx; x < std::min(bx + cell, w); ++x) {
          float d = std::hypot(x - bx - cell / 2.0f + 0.5f, y - by - cell / 2.0f + 0.5f);
          float ink = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
          c->At(x, y) = Mix(flat.At(x, y) * 1.08f, flat.At(x, y) * 0.55f, ink);
        }
    }
  return c->Text("OUR MAN IN THE BUILDING", static_cast<int>(cx) - 170, 24, 26, FontFace::kSansBold, Rgb{60, 20, 10}) &&
         c->Text("HE KEEPS THE MACHINES SINGING", static_cast<int>(cx) - 150, h - 44, 18, FontFace::kSansBold,
                 Rgb{255, 240, 210});
}

// A city at night: towers with lit windows in front of a hazy sky, a moon,
// and the whole lot mirrored in the river below.
bool PaintCity(LightCanvas* c) {
  const int w = c->Width(), h = c->Height();
  const int water = h * 3 / 4;
  for (int y = 0; y < water; ++y)
    for (int x = 0; x < w; ++x) {
      float t = static_cast<float>(y) / water;
      c->At(x, y) =
          Mix(Rgb{8, 8, 36}, Rgb{90, 40, 90}, t * t) + Rgb{20, 16, 30} * FineNoise(x / 70.0f, y / 30.0f, 3, 41);
    }
  for (int i = 0; i < 300; ++i)
    c->Glow(FineGrain(i, 1, 42) * w, FineGrain(i, 2, 42) * water * 0.6f, 1.5f, Rgb{255, 255, 230}, 0.8f);
  c->Glow(560, 90, 90, Rgb{120, 110, 90}, 0.6f);
  c->Disc(560, 90, 34, Rgb{250, 244, 220}, 1);
  c->Disc(574, 82, 30, Rgb{200, 190, 180}, 0.25f);
  // Three rows of towers, the far ones paler.
  for (int row = 0; row < 3; ++row) {
    const float depth = row / 2.0f;
    const Rgb body = Mix(Rgb{46, 40, 80}, Rgb{10, 10, 20}, depth);
    int x = -static_cast<int>(FineGrain(row, 0, 43) * 30);
    int n = 0;
    while (x < w) {
      const int bw = 26 + static_cast<int>(FineGrain(n, row, 44) * (40 + 20 * row));
      const int bh = 60 + static_cast<int>(FineGrain(n, row, 45) * (140 + 90 * (2 - row)));
      const int top = water - bh - (2 - row) * 40;
      c->Box(x, top, x + bw, water, body, 1);
      if (FineGrain(n, row, 46) < 0.3f) c->Box(x + bw / 2 - 1, top - 24, x + bw / 2 + 1, top, body, 1);  // a mast
      if (FineGrain(n, row, 46) < 0.3f) c->Glow(x + bw / 2.0f, top - 25.0f, 5, Rgb{255, 40, 40}, 1.2f);
      // Windows: lit by chance, warm or cold.
      for (int wy = top + 6; wy < water - 6; wy += 8)
        for (int wx = x + 4; wx < x + bw - 5; wx += 6) {
          float lit = FineGrain(wx, wy, 47 + row);
          if (lit < 0.55f) continue;
          Rgb glow = lit > 0.9f ? Rgb{160, 220, 255} : Rgb{255, 210, 120};
          c->Box(wx, wy, wx + 3, wy + 4, glow * (0.55f + 0.45f * depth), 1);
        }
      x += bw + static_cast<int>(FineGrain(n, row, 48) * 10);
      ++n;
    }
  }
  // The river: the sky and city mirrored with ripples, darker with depth.
  for (int y = water; y < h; ++y) {
    const float t = static_cast<float>(y - water) / (h - water);
    for (int x = 0; x < w; ++x) {
      int ripple = static_cast<int>(6 * std::sin(y * 0.9f + x * 0.03f) * (0.3f + t));
      int sx = std::clamp(x + ripple, 0, w - 1);
      int sy = std::clamp(2 * water - y - 1, 0, water - 1);
      c->At(x, y) = c->At(sx, sy) * (0.55f - 0.3f * t) + Rgb{4, 8, 24};
    }
  }
  return c->Text("NIGHT SHIFT", 40, 40, 22, FontFace::kSerifBold, Rgb{250, 220, 160}, 0.85f);
}

// An oscilloscope's face: graticule and several phosphor traces, a sweep of a
// sound, a Lissajous figure and a decaying ring.
bool PaintWaveform(LightCanvas* c) {
  const int w = c->Width(), h = c->Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float vignette = 1 - 0.6f * std::pow(std::hypot((x - w / 2.0f) / w, (y - h / 2.0f) / h) * 1.6f, 2.0f);
      c->At(x, y) = Rgb{6, 20, 12} * std::max(vignette, 0.2f);
    }
  const Rgb graticule{60, 120, 80}, phosphor{90, 255, 140};
  for (int k = 0; k <= 14; ++k) c->Line(k * w / 14.0f, 0, k * w / 14.0f, h, 1.0f, graticule, 0.5f);
  for (int k = 0; k <= 11; ++k) c->Line(0, k * h / 11.0f, w, k * h / 11.0f, 1.0f, graticule, 0.5f);
  for (int k = 0; k < w; k += 10) c->Line(k, h / 2.0f - 4, k, h / 2.0f + 4, 1.0f, graticule, 0.7f);
  for (int k = 0; k < h; k += 10) c->Line(w / 2.0f - 4, k, w / 2.0f + 4, k, 1.0f, graticule, 0.7f);
  auto trace = [&](auto f, float t0, float t1, int steps, Rgb colour) {
    auto [px, py] = f(t0);
    for (int i = 1; i <= steps; ++i) {
      auto [qx, qy] = f(t0 + (t1 - t0) * i / steps);
      c->Line(px, py, qx, qy, 5.0f, colour * 0.25f, 1, true);  // bloom
      c->Line(px, py, qx, qy, 1.6f, colour, 0.9f, true);
      px = qx;
      py = qy;
    }
  };
  // A beating chord across the width.
  trace(
      [&](float t) {
        float x = t * w;
        return std::pair<float, float>{x, h * 0.25f + 55 * std::sin(t * 38) * std::sin(t * 3.1f)};
      },
      0, 1, 900, phosphor);
  // A plucked string: a decaying sine with noise.
  trace(
      [&](float t) {
        float x = t * w;
        float v = std::exp(-3.5f * t) * (std::sin(t * 90) + 0.35f * (FineNoise(t * 160, 0, 2, 51) - 0.5f));
        return std::pair<float, float>{x, h * 0.72f + 90 * v};
      },
      0, 1, 1400, Rgb{120, 255, 200});
  // Lissajous 3:2 in the right half, and a shrinking spiral in the left.
  trace(
      [&](float t) {
        return std::pair<float, float>{w * 0.75f + 120 * std::sin(3 * t + 0.5f), h * 0.5f + 110 * std::sin(2 * t)};
      },
      0, 2 * kPi, 700, Rgb{160, 255, 120});
  trace(
      [&](float t) {
        float r = 110 * std::exp(-0.12f * t);
        return std::pair<float, float>{w * 0.25f + r * std::cos(t), h * 0.5f + r * 0.8f * std::sin(t)};
      },
      0, 8 * kPi, 1200, Rgb{90, 255, 160});
  c->ScanLines(0.18f);
  return c->Text("CH1 50mV  CH2 20mV  10ms/div", 20, 14, 14, FontFace::kMono, phosphor, 0.9f) &&
         c->Text("TRIG  AUTO   X-Y", w - 190, h - 26, 14, FontFace::kMono, phosphor, 0.9f);
}

// Static: grey snow with brighter and darker rolling bands and a tinge of
// colour, so that the jump of its source row each frame reads as flicker.
bool PaintStatic(LightCanvas* c) {
  for (int y = 0; y < c->Height(); ++y) {
    const float band = 0.75f + 0.25f * std::sin(y * 0.11f) + 0.15f * std::sin(y * 0.037f + 1.0f);
    const float tear = FineGrain(0, y, 61) < 0.08f ? 1.5f : 1.0f;  // a few over-bright lines
    for (int x = 0; x < c->Width(); ++x) {
      float v = FineGrain(x, y, 62);
      v = v * v * 255 * band * tear;
      float tint = FineGrain(x / 3, y, 63) - 0.5f;
      c->At(x, y) = Rgb{v * (1 + 0.15f * tint), v, v * (1 - 0.15f * tint)};
    }
  }
  c->ScanLines(0.3f);
  return true;
}

// The screens pan their 170 x 90 window over source x 110..699 and y 30..539.
constexpr int32_t kPictureWidth = 720;
constexpr int32_t kPictureHeight = 560;
// The static is read 90 rows from a source row 0..109.
constexpr int32_t kStaticWidth = 170;
constexpr int32_t kStaticHeight = 200;

}  // namespace

bool BuildLevel1ScreenPictures(const std::string& packDir) {
  using Painter = bool (*)(LightCanvas*);
  const Painter painters[] = {PaintStarChart, PaintBlueprint, PaintPortrait, PaintCity, PaintWaveform};
  for (int i = 0; i < 5; ++i) {
    const DataFile& file = kLevel1Files[kLevel1Screen1 + i];
    LightCanvas canvas(std::max(kPictureWidth, file.width), std::max(kPictureHeight, file.height));
    if (!painters[i](&canvas) || !canvas.Save(packDir, file)) return false;
  }
  const DataFile& file = kLevel1Files[kLevel1ScreenNoise];
  LightCanvas noise(std::max(kStaticWidth, file.width), std::max(kStaticHeight, file.height));
  return PaintStatic(&noise) && noise.Save(packDir, file);
}
