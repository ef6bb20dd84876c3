#include "scenes/level2/level2_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/trace.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"

int32_t DisplacementTable[256];

namespace {

constexpr double kSkyPi = 3.141592653;
constexpr int32_t kMaxShift = 191;  // truncate(0.75 * 255)
// The window may not move further than a displaced look-up can stand.
constexpr int32_t kMaxOriginX = kSphereColumns - kScreenWidth - kMaxShift;
constexpr int32_t kMaxOriginY = kSphereRows + kSphereSpareRows - kScreenHeight - kMaxShift;

bool PanoramaUsable(const Image& image) {
  return HasWordPixels(image) && image.width == kPanoramaWidth && image.height >= kPanoramaMinRows;
}

bool AlphaUsable(const Image& image) {
  return image.pixels != nullptr && image.format == 1 && image.width >= kScreenWidth &&
         image.height >= kScreenHeight;
}

// The alpha of screen pixel n: the picture may be wider than the screen.
inline uint8_t AlphaAt(const Image& alpha, int32_t x, int32_t y) {
  return alpha.pixels[static_cast<size_t>(y) * alpha.width + x];
}

}  // namespace

void BuildSphereTable(uint32_t* table) {
  for (int j = 0; j < kSphereRows; ++j) {
    const double y = j - 600;
    for (int i = 0; i < kSphereColumns; ++i) {
      const double x = i - 800;
      const double longitude = std::acos(x / std::sqrt(x * x + 125.0 * 125.0));
      const double latitude = std::asin(y / std::sqrt(x * x + y * y + 125.0 * 125.0));
      const int32_t u = SaturatingTrunc(2048.0 * longitude / kSkyPi);
      const int32_t v = SaturatingTrunc(2048.0 * (kSkyPi / 2.0 - latitude) / kSkyPi);
      table[j * kSphereColumns + i] = static_cast<uint32_t>((u & 2047) + 2048 * (v & 2047));
    }
  }
  for (int j = kSphereRows; j < kSphereRows + kSphereSpareRows; ++j)
    std::memcpy(table + j * kSphereColumns, table + (kSphereRows - 1) * kSphereColumns,
                kSphereColumns * sizeof(uint32_t));
}

void BuildSkyPixels() {
  Level2Images& p = Level2Pictures;
  if (p.sphereTable == nullptr || p.skyPixels == nullptr) return;
  if (!PanoramaUsable(p.background)) {
    std::memset(p.skyPixels, 0, kSphereEntries * sizeof(uint32_t));
    return;
  }
  const uint32_t* panorama = ImageWords(p.background);
  const size_t size = static_cast<size_t>(p.background.width) * p.background.height;
  for (int n = 0; n < kSphereEntries; ++n)
    p.skyPixels[n] = p.sphereTable[n] < size ? panorama[p.sphereTable[n]] : 0;
}

void LoadSpaceBackground() {
  Level2Images& p = Level2Pictures;
  if (p.sphereTable == nullptr) {
    AllocZeroed(reinterpret_cast<void**>(&p.sphereTable), kSphereEntries * sizeof(uint32_t));
    AllocZeroed(reinterpret_cast<void**>(&p.skyPixels), kSphereEntries * sizeof(uint32_t));
  }
  if (p.sphereTable != nullptr) BuildSphereTable(p.sphereTable);
  LoadImage(kLevel2Files[kLevel2Background].name, &p.background);
  LoadImage(kLevel2Files[kLevel2BackgroundAlpha].name, &p.backgroundAlpha);
  if (!PanoramaUsable(p.background))
    TraceLog("level 2: %s is not a 2048-pixel-wide colour panorama of at least 1915 rows; the sky stays black",
             kLevel2Files[kLevel2Background].name);
  p.alphaUsable = AlphaUsable(p.backgroundAlpha);
  if (p.alphaUsable) {
    for (int32_t y = 0; y < kScreenHeight; ++y)
      for (int32_t x = 0; x < kScreenWidth; ++x)
        p.backgroundAlpha.pixels[static_cast<size_t>(y) * p.backgroundAlpha.width + x] >>= 1;
  } else {
    TraceLog("level 2: %s is not a grey picture of at least 800 x 600; the open gate shows no sky",
             kLevel2Files[kLevel2BackgroundAlpha].name);
  }
  BuildSkyPixels();
}

void BuildDisplacementTable() {
  const double theta = Level2.bgTwist;
  const double s = std::sin(theta), c = std::cos(theta);
  for (int g = 0; g < 256; ++g)
    DisplacementTable[g] = std::abs(SaturatingTrunc(0.75 * g * s)) +
                           kSphereColumns * std::abs(SaturatingTrunc(0.75 * g * c));
}

void PlaceBackgroundCentre() {
  Level2.bgCentreX = SaturatingTrunc(400.0 + 100.0 * std::sin(static_cast<double>(Level2.bgOrbit)));
  Level2.bgCentreY = SaturatingTrunc(300.0 + 100.0 * std::cos(static_cast<double>(Level2.bgOrbit)));
}

void AnimateBackground(int32_t dt) {
  Level2.bgOrbit = ReduceTurn(static_cast<float>(Level2.bgOrbit + kSkyPi * dt * 0.0001));
  PlaceBackgroundCentre();
  Level2.bgTwist = ReduceTurn(static_cast<float>(Level2.bgTwist - kSkyPi * dt * 0.0002));
}

void SkyWindowOrigin(int32_t* ox, int32_t* oy) {
  const double px = PlayerPosition.x, py = PlayerPosition.y;
  *ox = std::clamp(SaturatingTrunc((Level2.bgCentreX - 25.0) + px * 50.0 * (1.0 / 255.0)), 0, kMaxOriginX);
  *oy = std::clamp(SaturatingTrunc((Level2.bgCentreY - 25.0) + py * 50.0 * (1.0 / 255.0)), 0, kMaxOriginY);
}

void DrawSpaceBackground() {
  const uint32_t* sky = Level2Pictures.skyPixels;
  if (sky == nullptr) return;
  BuildDisplacementTable();
  int32_t ox, oy;
  SkyWindowOrigin(&ox, &oy);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    const uint32_t* window = sky + (oy + y) * kSphereColumns + ox;
    for (int32_t x = 0; x < kScreenWidth; ++x) row[x] = window[x + DisplacementTable[(row[x] >> 8) & 0xFF]];
  }
}

void BlendSpaceBackground() {
  const Level2Images& p = Level2Pictures;
  if (p.skyPixels == nullptr || ColourTable == nullptr) return;
  BuildDisplacementTable();
  int32_t ox, oy;
  SkyWindowOrigin(&ox, &oy);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    const uint32_t* window = p.skyPixels + (oy + y) * kSphereColumns + ox;
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const uint32_t old = row[x];
      const uint32_t sky = window[x + DisplacementTable[(old >> 8) & 0xFF]];
      const int a = p.alphaUsable ? AlphaAt(p.backgroundAlpha, x, y) : 0;
      const uint8_t* kept = ColourRow(127 - a);
      const uint8_t* shown = ColourRow(a);
      const uint32_t blue = (kept[old & 0xFF] + shown[sky & 0xFF]) & 0xFF;
      const uint32_t green = (kept[(old >> 8) & 0xFF] + shown[(sky >> 8) & 0xFF]) & 0xFF;
      const uint32_t red = (kept[(old >> 16) & 0xFF] + shown[(sky >> 16) & 0xFF]) & 0xFF;
      row[x] = (old & 0xFF000000u) | (red << 16) | (green << 8) | blue;
    }
  }
}

void SmearFrame() {
  for (int32_t y = 1; y < kScreenHeight - 1; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    const uint32_t* above = row - kScreenWidth;
    const uint32_t* below = row + kScreenWidth;
    for (int32_t x = 1; x < kScreenWidth - 1; ++x) {
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = ((row[x - 1] >> shift) & 0xFF) + ((row[x + 1] >> shift) & 0xFF) +
                       ((above[x] >> shift) & 0xFF) + ((below[x] >> shift) & 0xFF);
        result |= (sum / 4) << shift;
      }
      row[x] = result;
    }
  }
}
