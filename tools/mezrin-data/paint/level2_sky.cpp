#include "paint/level2_sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using paint::Canvas;
using paint::GradientNoise;
using paint::GreyCanvas;
using paint::Mix;
using paint::PaintRandom;
using paint::PaintRows;
using paint::Rgb;
using paint::SmoothStep;
using paint::ToByte;
using paint::ToWord;

namespace {

constexpr int kPanoramaColumns = 2048;
constexpr double kPlaneDistance = 125.0;

// The plane points the window can show: its centre wanders up to 125 pixels
// from the plane's middle and a bright pixel can make the game look up to
// 191 further right and down. Stars outside are never seen.
constexpr float kSeenLeft = -540, kSeenRight = 730, kSeenTop = -440, kSeenBottom = 620;

// Green pushes the game's lookups aside next frame (0.75 pixel per step). Where
// green changes by more than about one step per pixel, neighbouring lookups
// land on different green and the next frame's pushes differ again: the sky
// churns. So the sky keeps its green near zero (a faint cloud moves a pixel or
// two) and only the wide glow of gas below carries more.
constexpr float kSkyGreen = 3.0f;

struct Disc {
  float x, y, radius;
};

// The ringed planet, up and to the right of the middle: on screen in the
// upper right, sometimes half outside as the window circles.
constexpr Disc kPlanet{265, -175, 92};
// The tilt and the squash of its ring, seen a little from above.
constexpr float kRingTilt = -0.38f, kRingSquash = 0.28f;
constexpr float kRingInner = 1.35f, kRingOuter = 2.05f;  // in planet radii

// A wide glow of ionised gas at the edge of the crimson cloud: the sky's one
// object with much green. Its green rises gently (less than one step per
// pixel), so the lookups it pushes aside land on similar green and the glow
// settles into a slowly turning, rippling echo of itself instead of churning.
constexpr Disc kGasGlow{-205, -80, 48};
constexpr float kGasGlowGreen = 64;

struct Cloud {
  float x, y, radius;
  Rgb dim, bright;
  float offset;  // where in the noise its shape and detail are taken from
};

const Cloud kClouds[] = {
    {-250, -150, 300, {70, 2, 36}, {235, 5, 120}, 11},  // crimson emission cloud, upper left
    {330, 200, 260, {8, 1, 70}, {70, 4, 230}, 12},      // blue reflection cloud, lower right
    {-330, 300, 200, {40, 1, 70}, {150, 4, 210}, 13},   // violet wisps, lower left
};

struct Cluster {
  float x, y, spread;
  int stars;
};

const Cluster kClusters[] = {
    {-60, 250, 38, 90},   // a rich open cluster below the middle
    {430, -330, 24, 70},  // a tight ball of old stars, upper right
    {-450, 40, 55, 60},   // a loose group at the left edge
    {90, -40, 70, 40},    // a thin scatter near the middle
};

// The crowd's colours keep green at a trace: pink, lilac, blue, red.
const Rgb kStarColours[] = {{255, 2, 120}, {210, 2, 255}, {120, 3, 255}, {255, 2, 50}, {255, 3, 200}};

struct Star {
  float x, y, radius, brightness;
  Rgb colour;
  bool spikes;
};

class Sky {
 public:
  Sky() : clouds_(101), dust_(202), wisps_(303), planetBands_(404), band_(505) { PlaceStars(); }

  // The smooth part of the sky at a plane point: background, the milky band,
  // clouds, dust, the planet and the glow of gas.
  Rgb At(float x, float y) const {
    // A deep blue-black, a little lighter low down.
    Rgb c{2, 0.5f, 9 + 5 * SmoothStep(-450, 600, y)};
    // The milky band: a faint purple haze from lower left to upper right.
    const float across = (x * 0.45f + y * 0.89f + 40) / 210;
    const float haze = std::exp(-across * across) * (0.55f + 0.45f * band_.Fractal(x / 150, y / 150, 4));
    c = c + Rgb{34, 1, 52} * haze;
    for (const Cloud& cloud : kClouds) c = c + CloudAt(cloud, x, y);
    // Dark lanes of dust across the band and the clouds.
    const float lanes = SmoothStep(0.62f, 0.9f, dust_.Ridged(x / 260 + 3, y / 260 - 7, 4));
    c = c * (1 - 0.7f * lanes * std::min(1.0f, haze * 2 + 0.4f));
    c = PlanetOver(c, x, y);
    c.g = std::min(c.g, kSkyGreen);
    return c + GasGlowAt(x, y);
  }

  // How much of a star at this point the planet and its ring hide, 0..1.
  float Cover(float x, float y) const {
    const float px = (x - kPlanet.x) / kPlanet.radius, py = (y - kPlanet.y) / kPlanet.radius;
    const float r2 = px * px + py * py;
    if (r2 < 1.05f) return 1;
    float ry = 0;
    return std::min(1.0f, RingCover(px, py, &ry) * 1.2f);
  }

  const std::vector<Star>& Stars() const { return stars_; }

 private:
  Rgb CloudAt(const Cloud& cloud, float x, float y) const {
    const float dx = (x - cloud.x) / cloud.radius, dy = (y - cloud.y) / cloud.radius;
    // The shape's edge is pushed in and out by noise, so no cloud looks round.
    const float shape =
        std::sqrt(dx * dx + dy * dy) - 0.55f * (clouds_.Fractal(x / 180 + cloud.offset, y / 180, 3) - 0.5f);
    const float body = 1 - SmoothStep(0.2f, 1.0f, shape);
    if (body <= 0) return {};
    const float detail = clouds_.Fractal(x / 60 - cloud.offset, y / 60 + cloud.offset, 5);
    const float strands = wisps_.Ridged(x / 120 + cloud.offset * 3, y / 120, 4);
    const float density = body * (0.35f + 0.65f * detail) * (0.6f + 0.6f * strands);
    const float t = std::clamp(density * density * 1.6f, 0.0f, 1.0f);
    Rgb c = Mix(cloud.dim * std::min(1.0f, density * 1.8f), cloud.bright, t);
    c.g = std::min(c.g, kSkyGreen);
    return c;
  }

  Rgb GasGlowAt(float x, float y) const {
    const float dx = x - kGasGlow.x, dy = y - kGasGlow.y;
    const float d = std::sqrt(dx * dx + dy * dy) / kGasGlow.radius;
    if (d > 4) return {};
    const float lobes = 0.8f + 0.2f * std::cos(3 * std::atan2(dy, dx) + 0.8f);
    const float glow = std::exp(-d * d / lobes);
    return Rgb{40, kGasGlowGreen, 110} * glow + Rgb{50, 0, 70} * (std::exp(-d * 1.2f) * 0.5f);
  }

  // The ring's opacity at a point in planet radii, and how far it lies in
  // front of the globe (> 0 nearer than the globe's middle).
  static float RingCover(float px, float py, float* ry) {
    const float cs = std::cos(kRingTilt), sn = std::sin(kRingTilt);
    const float rx = px * cs + py * sn;
    *ry = (-px * sn + py * cs) / kRingSquash;
    const float rr = std::sqrt(rx * rx + *ry * *ry);
    if (rr <= kRingInner || rr >= kRingOuter) return 0;
    const float s = (rr - kRingInner) / (kRingOuter - kRingInner);
    const float bands = 0.65f + 0.35f * std::sin(s * 38) * std::sin(s * 11 + 1);
    const float gap = 1 - 0.85f * std::exp(-std::pow((s - 0.62f) / 0.04f, 2));
    return bands * gap * SmoothStep(0, 0.06f, s) * SmoothStep(1, 0.9f, s) * 0.85f;
  }

  Rgb PlanetOver(Rgb sky, float x, float y) const {
    const float px = (x - kPlanet.x) / kPlanet.radius, py = (y - kPlanet.y) / kPlanet.radius;
    float ry = 0;
    const float ringCover = RingCover(px, py, &ry);
    const float rr = std::sqrt(px * px + py * py);
    const Rgb ring = Rgb{205, 2, 150} * (0.55f + 0.45f * SmoothStep(kRingInner, kRingOuter, rr));
    const float r2 = px * px + py * py;
    if (r2 >= 1) {
      // Outside the globe: a thin haze at the limb, and the ring.
      const float limb = std::exp(-(rr - 1) * 18) * 0.5f;
      return Mix(sky + Rgb{40, 0, 90} * limb, ring, ringCover);
    }
    // The globe, lit from the lower left, with bands of cloud that wander.
    const float z = std::sqrt(1 - r2);
    const float lx = -0.55f, ly = 0.45f, lz = 0.70f;
    const float light = std::max(0.0f, px * lx + py * ly + z * lz);
    const float lat = py + 0.12f * px;
    const float wobble = 0.08f * (planetBands_.Fractal(px * 3, lat * 9, 3) - 0.5f);
    const float band = 0.5f + 0.5f * std::sin((lat + wobble) * 17) * std::sin((lat + wobble) * 5 + 1.3f);
    Rgb surface = Mix(Rgb{80, 0, 110}, Rgb{230, 2, 140}, band);
    surface = Mix(surface, Rgb{255, 3, 170}, SmoothStep(0.75f, 1, band) * 0.5f);
    // The ring's shadow: a dark stripe just above where the near ring crosses.
    float shadowDepth = 0;
    const float shadow = RingCover(px + 0.05f, py + 0.22f, &shadowDepth) > 0.1f ? 0.45f : 1.0f;
    const float rim = std::pow(1 - z, 3) * light;
    Rgb c = surface * ((0.05f + 0.95f * light) * shadow) + Rgb{110, 0, 255} * rim * 1.4f;
    c = Mix(sky, c, SmoothStep(1.0f, 0.985f, rr));
    // The far half of the ring is hidden by the globe, the near half crosses it.
    return ry > 0 ? Mix(c, ring, ringCover) : c;
  }

  void PlaceStars() {
    PaintRandom random(0x5EA5);
    auto add = [&](float x, float y, float brightness) {
      Star s;
      s.x = x;
      s.y = y;
      s.brightness = brightness;
      s.radius = 1.0f + 1.0f * brightness;  // 2 to 4 pixels wide
      s.colour = kStarColours[random.Below(static_cast<int>(std::size(kStarColours)))];
      s.spikes = false;
      stars_.push_back(s);
    };
    // The crowd: mostly faint, thicker along the milky band.
    for (int n = 0; n < 2600; ++n) {
      const float x = random.Range(kSeenLeft, kSeenRight), y = random.Range(kSeenTop, kSeenBottom);
      const float across = (x * 0.45f + y * 0.89f + 40) / 210;
      const float keep = 0.35f + 0.65f * std::exp(-across * across);
      const float roll = random.Unit();
      const float b = random.Unit();
      if (roll > keep) continue;
      add(x, y, b * b * b);
    }
    for (const Cluster& cluster : kClusters)
      for (int n = 0; n < cluster.stars; ++n) {
        // A rough gaussian from the sum of three uniform draws.
        const float gx = random.Unit() + random.Unit() + random.Unit() - 1.5f;
        const float gy = random.Unit() + random.Unit() + random.Unit() - 1.5f;
        add(cluster.x + gx * cluster.spread, cluster.y + gy * cluster.spread,
            0.25f + 0.75f * random.Unit() * random.Unit());
      }
    // The few bright ones with spikes.
    const float bright[][2] = {{-360, -300}, {150, 120}, {-120, -330}, {480, 90},  {-470, 330},
                               {40, 360},    {340, -40}, {-20, -190},  {600, 380}, {-300, 120}};
    for (const auto& p : bright) {
      Star s{p[0], p[1], 2.6f, 1.0f, {255, 1, 255}, true};
      stars_.push_back(s);
    }
  }

  GradientNoise clouds_, dust_, wisps_, planetBands_, band_;
  std::vector<Star> stars_;
};

// How brightly a star lights a plane point at distance (dx, dy) from it.
float StarLight(const Star& star, float dx, float dy) {
  const float d2 = dx * dx + dy * dy;
  const float r = star.radius;
  float light = std::exp(-d2 / (r * r) * 1.2f);
  if (star.spikes) {
    // Four thin rays and a wide faint halo.
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    const float rayH = std::exp(-ay * ay / 1.2f) * std::exp(-ax / 9);
    const float rayV = std::exp(-ax * ax / 1.2f) * std::exp(-ay / 9);
    light = std::max(light, 0.8f * std::max(rayH, rayV)) + 0.25f * std::exp(-std::sqrt(d2) / 5);
  }
  return light;
}

// What a star adds at a point: its colour, and for the bright ones a pale
// core over violet rays. Even their cores keep green at a trace: a white core
// would push its own lookups far outside the star and blink out every other
// frame.
Rgb StarColour(const Star& star, float light) {
  if (!star.spikes) return star.colour * (light * (0.35f + 0.65f * star.brightness));
  const float core = SmoothStep(0.45f, 0.95f, light);
  return Mix(Rgb{170, 2, 255}, star.colour, core) * light;
}

}  // namespace

void PanoramaToPlane(double u, double v, double* x, double* y) {
  const double lambda = u * std::numbers::pi / kPanoramaColumns;
  const double phi = std::numbers::pi / 2 - v * std::numbers::pi / kPanoramaColumns;
  const double s = std::max(std::sin(lambda), 1e-6);
  *x = std::clamp(kPlaneDistance * std::cos(lambda) / s, -1e5, 1e5);
  *y = std::clamp(kPlaneDistance * std::tan(std::clamp(phi, -1.5707, 1.5707)) / s, -1e5, 1e5);
}

void PlaneToPanorama(double x, double y, double* u, double* v) {
  const double lambda = std::acos(x / std::sqrt(x * x + kPlaneDistance * kPlaneDistance));
  const double phi = std::asin(y / std::sqrt(x * x + y * y + kPlaneDistance * kPlaneDistance));
  *u = kPanoramaColumns * lambda / std::numbers::pi;
  *v = kPanoramaColumns * (std::numbers::pi / 2 - phi) / std::numbers::pi;
}

Canvas PaintPanorama() {
  const Sky sky;
  // The smooth sky is worked out once per plane pixel of the part the window
  // can show (the middle of the panorama holds about five pixels to each),
  // and each panorama pixel takes it from the four plane pixels round its
  // point; points outside that part are never seen and take its edge.
  const int gridLeft = static_cast<int>(kSeenLeft) - 2, gridTop = static_cast<int>(kSeenTop) - 2;
  const int gridWidth = static_cast<int>(kSeenRight - kSeenLeft) + 5,
            gridHeight = static_cast<int>(kSeenBottom - kSeenTop) + 5;
  std::vector<Rgb> grid(static_cast<size_t>(gridWidth) * gridHeight);
  PaintRows(gridHeight, [&](int row) {
    for (int col = 0; col < gridWidth; ++col)
      grid[static_cast<size_t>(row) * gridWidth + col] =
          sky.At(static_cast<float>(gridLeft + col), static_cast<float>(gridTop + row));
  });
  std::vector<Rgb> light(static_cast<size_t>(kPanoramaColumns) * kPanoramaPaintRows);
  PaintRows(kPanoramaPaintRows, [&](int row) {
    for (int col = 0; col < kPanoramaColumns; ++col) {
      double x = 0, y = 0;
      PanoramaToPlane(col + 0.5, row + 0.5, &x, &y);
      const double gx = std::clamp(x - gridLeft, 0.0, gridWidth - 1.001);
      const double gy = std::clamp(y - gridTop, 0.0, gridHeight - 1.001);
      const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
      const float fx = static_cast<float>(gx - ix), fy = static_cast<float>(gy - iy);
      const Rgb* p = &grid[static_cast<size_t>(iy) * gridWidth + ix];
      light[static_cast<size_t>(row) * kPanoramaColumns + col] =
          Mix(Mix(p[0], p[1], fx), Mix(p[gridWidth], p[gridWidth + 1], fx), fy);
    }
  });
  // Stars are laid on per star: each lights the panorama pixels whose plane
  // points lie near it, and at least the one pixel it falls in, so a star is
  // seen even where one panorama pixel covers several screen pixels.
  for (const Star& star : sky.Stars()) {
    const float reach = star.spikes ? 30.0f : star.radius * 2.5f;
    double u0, v0, u1, v1, u2, v2, u3, v3;
    PlaneToPanorama(star.x - reach, star.y - reach, &u0, &v0);
    PlaneToPanorama(star.x + reach, star.y - reach, &u1, &v1);
    PlaneToPanorama(star.x - reach, star.y + reach, &u2, &v2);
    PlaneToPanorama(star.x + reach, star.y + reach, &u3, &v3);
    const int colFirst = std::max(0, static_cast<int>(std::min({u0, u1, u2, u3})) - 1);
    const int colLast = std::min(kPanoramaColumns - 1, static_cast<int>(std::max({u0, u1, u2, u3})) + 1);
    const int rowFirst = std::max(0, static_cast<int>(std::min({v0, v1, v2, v3})) - 1);
    const int rowLast = std::min(kPanoramaPaintRows - 1, static_cast<int>(std::max({v0, v1, v2, v3})) + 1);
    double uc, vc;
    PlaneToPanorama(star.x, star.y, &uc, &vc);
    const int centreCol = static_cast<int>(uc), centreRow = static_cast<int>(vc);
    for (int row = rowFirst; row <= rowLast; ++row)
      for (int col = colFirst; col <= colLast; ++col) {
        double x, y;
        PanoramaToPlane(col + 0.5, row + 0.5, &x, &y);
        float l = StarLight(star, static_cast<float>(x - star.x), static_cast<float>(y - star.y));
        if (col == centreCol && row == centreRow) l = std::max(l, 0.9f);
        l *= 1 - sky.Cover(static_cast<float>(x), static_cast<float>(y));
        if (l < 0.01f) continue;
        Rgb& p = light[static_cast<size_t>(row) * kPanoramaColumns + col];
        p = p + StarColour(star, l);
      }
  }
  Canvas canvas(kPanoramaColumns, kPanoramaPaintRows);
  for (size_t n = 0; n < light.size(); ++n) canvas.words[n] = ToWord(light[n]);
  return canvas;
}

GreyCanvas PaintSkyWeights() {
  GreyCanvas canvas(800, 600);
  const GradientNoise noise(606);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // Measured in the screen's proportions, so the dark middle is an oval.
      const float dx = (x - 399.5f) / 400, dy = (y - 299.5f) / 300;
      const float r = std::sqrt(dx * dx + dy * dy) + 0.08f * (noise.Fractal(x / 90.0f, y / 90.0f, 3) - 0.5f);
      canvas.At(x, y) = ToByte(255 * SmoothStep(0.22f, 1.05f, r));
    }
  return canvas;
}
