// Level 2's generated pictures: what the game's drawing relies on beyond the
// sizes the pack check already holds them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfxlib/image_files.h"
#include "pack_fixture.h"
#include "paint/level2_sky.h"
#include "paint/level2_sky_preview.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_shapes.h"

namespace {

struct Loaded {
  Image image;
  Loaded(const Loaded&) = delete;
  explicit Loaded(int32_t index) {
    const std::string path = BuiltPack() + "/" + kLevel2Files[index].name;
    EXPECT_EQ(ReadTga(path.c_str(), 0, &image), 0) << path;
  }
  ~Loaded() { ImageFree(&image); }
  uint8_t Byte(int x, int y) const { return image.pixels[static_cast<size_t>(y) * image.width + x]; }
  uint32_t Word(int x, int y) const { return ImageWords(image)[static_cast<size_t>(y) * image.width + x]; }
};

// Every colour picture that is drawn turned, with its alpha.
std::vector<int32_t> TurnedPictures() {
  std::vector<int32_t> list;
  for (int32_t i = 0; i < kLevel2FileCount; ++i)
    if (Level2AlphaOf(i) >= 0) list.push_back(i);
  return list;
}

TEST(Level2Pictures, AlphaEdgesAreClearAndTheInkReachesThemWithinAPixel) {
  ASSERT_EQ(TurnedPictures().size(), 12u);
  for (int32_t index : TurnedPictures()) {
    SCOPED_TRACE(kLevel2Files[index].name);
    const Loaded colour(index), alpha(Level2AlphaOf(index));
    ASSERT_EQ(alpha.image.format, kImageBytes);
    ASSERT_EQ(alpha.image.width, colour.image.width);
    ASSERT_EQ(alpha.image.height, colour.image.height);
    const int w = alpha.image.width, h = alpha.image.height;
    // The outermost rows and columns are fully clear, so the turned square's
    // edge never shows; the ones just inside carry ink, so the picture (and
    // with it a rock's reach, its half-diagonal) is no larger than it looks.
    int edge = 0, inside[4] = {0, 0, 0, 0};
    for (int x = 0; x < w; ++x) {
      edge += alpha.Byte(x, 0) + alpha.Byte(x, h - 1);
      inside[0] += alpha.Byte(x, 1) > 0;
      inside[1] += alpha.Byte(x, h - 2) > 0;
    }
    for (int y = 0; y < h; ++y) {
      edge += alpha.Byte(0, y) + alpha.Byte(w - 1, y);
      inside[2] += alpha.Byte(1, y) > 0;
      inside[3] += alpha.Byte(w - 2, y) > 0;
    }
    EXPECT_EQ(edge, 0);
    const bool rock = index >= kLevel2Rock1 && index <= kLevel2Rock10;
    if (rock) {
      for (int side : inside) EXPECT_GT(side, 0);
    }
  }
}

TEST(Level2Pictures, RocksAreDrawnBeforeTheyComeIntoViewAndHitWhereTheyShow) {
  for (int32_t kind = 0; kind < 10; ++kind) {
    SCOPED_TRACE(kind);
    const Loaded colour(kLevel2Rock1 + kind), alpha(kLevel2RockAlpha1 + kind);
    // Drawn only within 100 pixels of the screen: turned, a larger rock would
    // pop into view.
    const double reach = std::hypot(colour.image.width / 2, colour.image.height / 2);
    EXPECT_LT(reach, 100.0);
    EXPECT_GT(reach, 20.0);
    // Its collision circle is the half-diagonal, of which even an ellipse
    // filling its picture covers only half: the rock must come near that, or
    // the ship is hit by empty space.
    long covered = 0;
    for (int y = 0; y < alpha.image.height; ++y)
      for (int x = 0; x < alpha.image.width; ++x) covered += alpha.Byte(x, y) > 127;
    EXPECT_GT(covered, 0.35 * 3.14159 * reach * reach);
  }
}

// A rock shows the colours of the arcs that join its kind: its mean hue lies
// close to one of them. (Some kinds share much the same hues, so nearness to
// the others is not asked.)
TEST(Level2Pictures, EachRockWearsItsArcColours) {
  auto hue = [](double r, double g, double b, double* x, double* y) {
    const double sum = r + g + b + 1;
    *x = r / sum;
    *y = g / sum;
  };
  auto distanceToKind = [&](double x, double y, int kind) {
    double ax, ay, bx, by;
    hue(ArcColours[kind].a.red, ArcColours[kind].a.green, ArcColours[kind].a.blue, &ax, &ay);
    hue(ArcColours[kind].b.red, ArcColours[kind].b.green, ArcColours[kind].b.blue, &bx, &by);
    return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by));
  };
  for (int32_t kind = 0; kind < 10; ++kind) {
    SCOPED_TRACE(kind);
    const Loaded colour(kLevel2Rock1 + kind), alpha(kLevel2RockAlpha1 + kind);
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < alpha.image.height; ++y)
      for (int x = 0; x < alpha.image.width; ++x) {
        if (alpha.Byte(x, y) < 128) continue;
        const uint32_t w = colour.Word(x, y);
        r += (w >> 16) & 0xFF;
        g += (w >> 8) & 0xFF;
        b += w & 0xFF;
      }
    double x, y;
    hue(r, g, b, &x, &y);
    EXPECT_LT(distanceToKind(x, y, kind), 0.06);
  }
}

// The sky as the window shows it: the plane points the sphere table maps to
// each panorama pixel. Green pushes next frame's lookups aside, so where it
// jumps between neighbours the sky churns; only a few bright objects may.
TEST(Level2Pictures, TheSkyKeepsItsGreenLowAndSmooth) {
  const Loaded sky(kLevel2Background);
  ASSERT_GE(sky.image.height, 1915);
  auto greenAt = [&](int x, int y) {
    double u, v;
    PlaneToPanorama(x, y, &u, &v);
    return static_cast<int>((sky.Word(static_cast<int>(u), static_cast<int>(v)) >> 8) & 0xFF);
  };
  long points = 0, green = 0, jumps = 0;
  for (int y = -425; y < 600; y += 2)
    for (int x = -525; x < 715; x += 2) {
      const int g = greenAt(x, y);
      ++points;
      green += g > 8;
      jumps += std::abs(greenAt(x + 1, y) - g) > 3 || std::abs(greenAt(x, y + 1) - g) > 3;
    }
  EXPECT_LT(green, points * 3 / 100);
  EXPECT_LT(jumps, points / 200);
  // ...but there are bright objects that ripple.
  EXPECT_GT(green, points / 1000);
}

// Drawn as the game draws it, each frame over the last with every lookup
// pushed by the green the pixel had, the sky must not churn: a pixel that
// flips to something else and straight back, frame after frame, is a pixel
// whose green sends its lookup off the object it belongs to.
TEST(Level2Pictures, TheSkyDoesNotChurnUnderTheGreenPush) {
  const Loaded sky(kLevel2Background);
  // At the start and a little later with the player in a corner.
  for (const SkyPreview preview : {SkyPreview{40, 10, 128, 128}, SkyPreview{80, 10, 0, 255}}) {
    const auto frames = DrawSkyFrames(sky.image, preview);
    auto apart = [](uint32_t a, uint32_t b) {
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      return most;
    };
    long flips = 0;
    for (size_t n = 0; n < frames[2].size(); ++n)
      flips += apart(frames[1][n], frames[2][n]) > 48 && apart(frames[0][n], frames[2][n]) < 12;
    // A few hundred lone pixels at the edges of stars are not seen; a cloud or
    // glow with steep green makes thousands.
    EXPECT_LT(flips, 1000);
  }
}

// The window's plane and the panorama's pixels: both directions of the
// mapping agree with the table's formula, and the panorama is turned by half
// a turn (the plane's left and top are the panorama's right and bottom).
TEST(Level2Pictures, PlaneAndPanoramaMapBothWays) {
  const double points[][2] = {{0, 0}, {-400, -300}, {399, 299}, {-525, 598}, {714, -425}};
  for (const auto& p : points) {
    double u, v, x, y;
    PlaneToPanorama(p[0], p[1], &u, &v);
    PanoramaToPlane(u, v, &x, &y);
    EXPECT_NEAR(x, p[0], 1e-6);
    EXPECT_NEAR(y, p[1], 1e-6);
    EXPECT_GT(u, 100);
    EXPECT_LT(u, 1948);
    EXPECT_GT(v, 133);
    EXPECT_LT(v, 1915);
  }
  double uLeft, vTop, uRight, vBottom;
  PlaneToPanorama(-400, -300, &uLeft, &vTop);
  PlaneToPanorama(400, 300, &uRight, &vBottom);
  EXPECT_GT(uLeft, uRight);
  EXPECT_GT(vTop, vBottom);
  // The middle of the screen is shrunk about five to one.
  double u1, v1;
  PlaneToPanorama(1, 0, &u1, &v1);
  double u0, v0;
  PlaneToPanorama(0, 0, &u0, &v0);
  EXPECT_NEAR(u0 - u1, 2048 / (3.14159265 * 125), 0.05);
}

TEST(Level2Pictures, SkyWeightsKeepTheMiddleAndShowTheEdges) {
  const Loaded weights(kLevel2BackgroundAlpha);
  ASSERT_EQ(weights.image.format, kImageBytes);
  EXPECT_LT(weights.Byte(400, 300), 16);
  for (const auto& corner : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}})
    EXPECT_GT(weights.Byte(corner.first, corner.second), 200);
  // Rising all the way out along each axis from the middle.
  for (int x = 420; x < 800; x += 20) EXPECT_GE(weights.Byte(x, 300) + 6, weights.Byte(x - 20, 300));
  for (int y = 320; y < 600; y += 20) EXPECT_GE(weights.Byte(400, y) + 6, weights.Byte(400, y - 20));
}

TEST(Level2Pictures, TheGlowStaysInsideTheCircleAPieceIsDrawnIn) {
  const Loaded glow(kLevel2StargateGlowAlpha);
  // A loose piece and its glow are drawn while within 50 pixels of the screen,
  // so no glow may reach further than 50 from its middle, however it turns.
  const double cx = glow.image.width / 2.0, cy = glow.image.height / 2.0;
  int outside = 0, lit = 0;
  for (int y = 0; y < glow.image.height; ++y)
    for (int x = 0; x < glow.image.width; ++x) {
      if (glow.Byte(x, y) == 0) continue;
      ++lit;
      outside += std::hypot(x + 0.5 - cx, y + 0.5 - cy) > 50;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(lit, 1000);
  EXPECT_GT(glow.Byte(glow.image.width / 2, glow.image.height / 2), 200);
}

}  // namespace
