#include "scenes/level2/level2_background.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/control_block.h"
#include "core/numeric.h"
#include "core/render_threads.h"
#include "core/trace.h"
#include "core/wide_vectors.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "scenes/level2/level2_background_avx2.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"

int32_t DisplacementTable[256];

namespace {

constexpr double kSkyPi = 3.141592653;
constexpr int32_t kMaxShift = 191;  // truncate(0.75 * 255)
// Fewer rows than this a band are not worth a thread's waking.
constexpr int32_t kSkyBandRows = 32;
// The window may not move further than a displaced look-up can stand.
constexpr int32_t kMaxOriginX = kSphereColumns - kScreenWidth - kMaxShift;
constexpr int32_t kMaxOriginY = kSphereRows + kSphereSpareRows - kScreenHeight - kMaxShift;

bool PanoramaUsable(const Image& image) {
  return HasWordPixels(image) && image.width == kPanoramaWidth && image.height >= kPanoramaMinRows;
}

bool AlphaUsable(const Image& image) {
  return image.pixels != nullptr && image.format == kImageBytes && image.width >= kScreenWidth &&
         image.height >= kScreenHeight;
}

// The alpha of screen pixel n: the picture may be wider than the screen.
inline uint8_t AlphaAt(const Image& alpha, int32_t x, int32_t y) {
  return alpha.pixels[static_cast<size_t>(y) * alpha.width + x];
}

}  // namespace

void BuildSphereTable(uint32_t* table) {
  // The longitude depends on the column only, and the latitude on the row and
  // x * x, which columns 800 - d and 800 + d share: each is worked out once, from
  // the same arguments as per entry, so the table keeps its bytes.
  static int32_t longitudeU[kSphereColumns];
  for (int i = 0; i < kSphereColumns; ++i) {
    const double x = i - 800;
    longitudeU[i] = SaturatingTrunc(2048.0 * std::acos(x / std::sqrt(x * x + 125.0 * 125.0)) / kSkyPi);
  }
  for (int j = 0; j < kSphereRows; ++j) {
    const double y = j - 600;
    uint32_t* row = table + j * kSphereColumns;
    for (int i = 0; i <= 800; ++i) {
      const double x = i - 800;
      const double latitude = std::asin(y / std::sqrt(x * x + y * y + 125.0 * 125.0));
      const int32_t v = SaturatingTrunc(2048.0 * (kSkyPi / 2.0 - latitude) / kSkyPi) & 2047;
      row[i] = static_cast<uint32_t>((longitudeU[i] & 2047) + 2048 * v);
      const int mirror = 1600 - i;
      if (mirror < kSphereColumns && mirror != i)
        row[mirror] = static_cast<uint32_t>((longitudeU[mirror] & 2047) + 2048 * v);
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
  for (int n = 0; n < kSphereEntries; ++n) p.skyPixels[n] = p.sphereTable[n] < size ? panorama[p.sphereTable[n]] : 0;
}

void LoadSpaceBackground() {
  Level2Images& p = Level2Pictures;
  if (p.sphereTable == nullptr) {
    AllocZeroed(reinterpret_cast<void**>(&p.sphereTable), kSphereEntries * sizeof(uint32_t));
    AllocZeroed(reinterpret_cast<void**>(&p.skyPixels), kSphereEntries * sizeof(uint32_t));
  }
  if (p.sphereTable != nullptr) BuildSphereTable(p.sphereTable);
  LoadDataImage(kLevel2Files[kLevel2Background], &p.background);
  LoadDataImage(kLevel2Files[kLevel2BackgroundAlpha], &p.backgroundAlpha);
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
    DisplacementTable[g] =
        std::abs(SaturatingTrunc(0.75 * g * s)) + kSphereColumns * std::abs(SaturatingTrunc(0.75 * g * c));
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
  const int32_t* shift = DisplacementTable;
  uint32_t* frame = FrameBuffer;
  // Each pixel looks only at itself: bands of rows are drawn at once.
  DrawInBands(0, kScreenHeight, kSkyBandRows, [=](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      uint32_t* row = frame + y * kScreenWidth;
      const uint32_t* window = sky + (oy + y) * kSphereColumns + ox;
      // The displacement widened before it is added: one address a read.
      for (int32_t x = 0; x < kScreenWidth; ++x)
        row[x] = window[x + static_cast<ptrdiff_t>(shift[(row[x] >> 8) & 0xFF])];
    }
  });
}

namespace {

// One row of the blend: the old picture weighed by 127 - a, the sky by a.
void BlendRow(uint32_t* row, const uint32_t* window, const uint8_t* weights, const uint8_t* table,
              const int32_t* shift) {
  for (int32_t x = 0; x < kScreenWidth; ++x) {
    const uint32_t old = row[x];
    const uint32_t sky = window[x + shift[(old >> 8) & 0xFF]];
    const int a = weights != nullptr ? weights[x] : 0;
    const uint8_t* kept = table + (127 - a) * 256;
    const uint8_t* shown = table + a * 256;
    const uint32_t blue = (kept[old & 0xFF] + shown[sky & 0xFF]) & 0xFF;
    const uint32_t green = (kept[(old >> 8) & 0xFF] + shown[(sky >> 8) & 0xFF]) & 0xFF;
    const uint32_t red = (kept[(old >> 16) & 0xFF] + shown[(sky >> 16) & 0xFF]) & 0xFF;
    row[x] = (old & 0xFF000000u) | (red << 16) | (green << 8) | blue;
  }
}

#if defined(__SSE2__)

// The game's colour table weighs a channel c by w as c * w / 127 rounded,
// which 16-bit lanes work out exactly: (c * w + 63) / 127, the division as
// a multiply by 33027 and a shift of 22 for every value up to 32448.
bool TableIsRoundedLinear(const uint8_t* table) {
  static const std::vector<uint8_t> linear = [] {
    std::vector<uint8_t> rows(128 * 256);
    for (int w = 0; w < 128; ++w)
      for (int c = 0; c < 256; ++c) rows[w * 256 + c] = static_cast<uint8_t>((c * w + 63) / 127);
    return rows;
  }();
  return std::memcmp(table, linear.data(), linear.size()) == 0;
}

inline __m128i Weigh(__m128i channels, __m128i weights) {
  const __m128i product = _mm_add_epi16(_mm_mullo_epi16(channels, weights), _mm_set1_epi16(63));
  return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<short>(33027))), 6);
}

// Four pixels a step, with the arithmetic of the table instead of its rows.
void BlendRowRounded(uint32_t* row, const uint32_t* window, const uint8_t* weights, const int32_t* shift) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(127);
  const __m128i byte = _mm_set1_epi16(0xFF);
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (int32_t x = 0; x < kScreenWidth; x += 4) {
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i sky = _mm_setr_epi32(static_cast<int>(window[x + shift[(row[x] >> 8) & 0xFF]]),
                                       static_cast<int>(window[x + 1 + shift[(row[x + 1] >> 8) & 0xFF]]),
                                       static_cast<int>(window[x + 2 + shift[(row[x + 2] >> 8) & 0xFF]]),
                                       static_cast<int>(window[x + 3 + shift[(row[x + 3] >> 8) & 0xFF]]));
    // Each pixel's weight in its four lanes.
    __m128i aLow = zero, aHigh = zero;
    if (weights != nullptr) {
      int32_t four;
      std::memcpy(&four, weights + x, sizeof four);
      const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
      const __m128i pairs = _mm_unpacklo_epi16(a, a);
      aLow = _mm_unpacklo_epi32(pairs, pairs);
      aHigh = _mm_unpackhi_epi32(pairs, pairs);
    }
    const __m128i low = _mm_and_si128(_mm_add_epi16(Weigh(_mm_unpacklo_epi8(old, zero), _mm_sub_epi16(full, aLow)),
                                                    Weigh(_mm_unpacklo_epi8(sky, zero), aLow)),
                                      byte);
    const __m128i high = _mm_and_si128(_mm_add_epi16(Weigh(_mm_unpackhi_epi8(old, zero), _mm_sub_epi16(full, aHigh)),
                                                     Weigh(_mm_unpackhi_epi8(sky, zero), aHigh)),
                                       byte);
    const __m128i blended = _mm_packus_epi16(low, high);
    const __m128i out = _mm_or_si128(_mm_andnot_si128(top, blended), _mm_and_si128(old, top));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
  }
}

#endif

}  // namespace

void BlendSpaceBackground() {
  const Level2Images& p = Level2Pictures;
  if (p.skyPixels == nullptr || ColourTable == nullptr) return;
  BuildDisplacementTable();
  int32_t ox, oy;
  SkyWindowOrigin(&ox, &oy);
  // Everything the loops read stays in locals: a store through the frame
  // would otherwise make the compiler fetch each global again per pixel.
  const uint8_t* table = ColourTable;
  const int32_t* shift = DisplacementTable;
  const uint8_t* alpha = p.alphaUsable ? p.backgroundAlpha.pixels : nullptr;
  const int32_t alphaStride = p.backgroundAlpha.width;
#if defined(__SSE2__)
  const bool rounded = TableIsRoundedLinear(table);
  const bool wide = rounded && WideVectorsInUse();
#endif
  const uint32_t* sky = p.skyPixels;
  uint32_t* frame = FrameBuffer;
  DrawInBands(0, kScreenHeight, kSkyBandRows, [=](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      uint32_t* row = frame + y * kScreenWidth;
      const uint32_t* window = sky + (oy + y) * kSphereColumns + ox;
      const uint8_t* weights = alpha != nullptr ? alpha + static_cast<size_t>(y) * alphaStride : nullptr;
#if defined(__SSE2__)
      if (wide) {
        // Without weights the sky adds nothing and every pixel keeps its bytes.
        if (weights != nullptr) BlendSkyRowAvx2(row, window, weights, shift, kScreenWidth);
        continue;
      }
      if (rounded) {
        BlendRowRounded(row, window, weights, shift);
        continue;
      }
#endif
      BlendRow(row, window, weights, table, shift);
    }
  });
}

#if defined(__SSE2__)

void SmearFrame() {
  if (WideVectorsInUse()) return SmearFrameAvx2(FrameBuffer, kScreenWidth, kScreenHeight);
  // Each new pixel waits only on its left neighbour's new value; the other
  // three terms of a row are summed first, apart from that chain, each byte
  // in a 16-bit lane so that four of them add up without carrying over.
  alignas(16) uint16_t sums[kScreenWidth * 4];
  const __m128i zero = _mm_setzero_si128();
  for (int32_t y = 1; y < kScreenHeight - 1; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    const uint32_t* above = row - kScreenWidth;
    const uint32_t* below = row + kScreenWidth;
    // Pixels 1..798, two at a time.
    for (int32_t x = 1; x < kScreenWidth - 1; x += 2) {
      const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x + 1));
      const __m128i up = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + x));
      const __m128i down = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + x));
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(right, zero), _mm_unpacklo_epi8(up, zero)),
                                        _mm_unpacklo_epi8(down, zero));
      _mm_store_si128(reinterpret_cast<__m128i*>(sums + 4 * x - 4), sum);
    }
    __m128i left = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[0])), zero);
    for (int32_t x = 1; x < kScreenWidth - 1; ++x) {
      const __m128i three = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * x - 4));
      left = _mm_srli_epi16(_mm_add_epi16(left, three), 2);
      row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left)));
    }
  }
}

#else

void SmearFrame() {
  for (int32_t y = 1; y < kScreenHeight - 1; ++y) {
    uint32_t* row = FrameBuffer + y * kScreenWidth;
    const uint32_t* above = row - kScreenWidth;
    const uint32_t* below = row + kScreenWidth;
    for (int32_t x = 1; x < kScreenWidth - 1; ++x) {
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = ((row[x - 1] >> shift) & 0xFF) + ((row[x + 1] >> shift) & 0xFF) + ((above[x] >> shift) & 0xFF) +
                       ((below[x] >> shift) & 0xFF);
        result |= (sum / 4) << shift;
      }
      row[x] = result;
    }
  }
}

#endif
