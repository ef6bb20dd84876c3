/*
 * Copies, adds or key-copies rectangles of word-pixel images into FrameBuffer, and plots single
 * pixels and noisy circles there. The rectangle blitters share one path: ClipBlit turns the
 * request into a BlitRect inside both image and screen, then ForEachBlitRow hands each pair of
 * rows to a row operation, which relies on that clipping. Adding and keying choose AVX2 at run
 * time where the processor has it, else SSE2 or plain C++, with the same resulting pixels.
 */
#include "gfxlib/blit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/control_block.h"
#include "core/random.h"

namespace {

// The outcome of a successful ClipBlit: w and h are at least 1, and the rows read and written lie
// wholly inside the image and the screen.
struct BlitRect {
  int32_t x, y, w, h, sx, sy;
};

// Clips the source rectangle against the image's right and lower edges and the
// target against the screen. Computed in 64 bits so far-off positions cannot wrap.
bool ClipBlit(int64_t x, int64_t y, int64_t w, int64_t h, const Image* image, int64_t sx, int64_t sy, BlitRect* rect) {
  // Negative source corners would read before the image.
  if (image == nullptr || !HasWordPixels(*image) || sx < 0 || sy < 0) return false;
  // The whole-size marks are resolved first, since the tests below would refuse -1 as an empty
  // size.
  if (w == -1) w = image->width;
  if (h == -1) h = image->height;
  // A rectangle ending exactly at 0 passes here; its size then shrinks to 0 below and the later
  // test refuses it.
  if (x + w < 0 || x >= kScreenWidth || y + h < 0 || y >= kScreenHeight || w <= 0 || h <= 0) return false;
  // What hangs off the left is skipped in the source too: x = -10, w = 50, sx = 0 becomes x = 0, w
  // = 40, sx = 10.
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  // This must follow the left and upper cuts, which move sx and sy. A source corner past the image
  // makes the size negative, which the next test catches.
  if (sx + w > image->width) w = image->width - sx;
  if (sy + h > image->height) h = image->height - sy;
  if (sx > image->width || sy > image->height || w <= 0 || h <= 0) return false;
  if (x + w >= kScreenWidth) w = kScreenWidth - x;
  if (y + h >= kScreenHeight) h = kScreenHeight - y;
  *rect = {static_cast<int32_t>(x), static_cast<int32_t>(y),  static_cast<int32_t>(w),
           static_cast<int32_t>(h), static_cast<int32_t>(sx), static_cast<int32_t>(sy)};
  return true;
}

// Source and target advance by their own widths, the image's and the screen's, so the operation
// sees only one row of rect.w pixels at a time.
template <typename RowOperation>
void ForEachBlitRow(const BlitRect& rect, const Image* image, RowOperation operation) {
  const uint32_t* from = ImageWords(*image) + static_cast<size_t>(rect.sy) * image->width + rect.sx;
  uint32_t* to = FrameBuffer + static_cast<size_t>(rect.y) * kScreenWidth + rect.x;
  for (int32_t j = 0; j < rect.h; ++j, from += image->width, to += kScreenWidth) operation(to, from, rect.w);
}

// Adds the three colour bytes of source to target, each stopping at 255, in
// one word: the sum of the low seven bits, the top bit put back, and every
// byte that carried out filled with ones. The target's top byte survives.
inline uint32_t SaturatingAdd(uint32_t target, uint32_t source) {
  source &= 0x00FFFFFF;
  // For bytes 200 + 100: low is 0x48 + 0x64 = 0xAC, sum becomes 0x2C (300 - 256), carry is 0x80,
  // and (0x80 >> 7) * 0xFF turns the byte into 255. Leaving the top bits out of low keeps a carry
  // from reaching the next byte.
  uint32_t low = (target & 0x7F7F7F7F) + (source & 0x7F7F7F7F);
  uint32_t sum = low ^ ((target ^ source) & 0x80808080);
  uint32_t carry = ((target & source) | ((target | source) & ~sum)) & 0x80808080;
  return sum | ((carry >> 7) * 0xFF);
}

void AddRowSse2(uint32_t* to, const uint32_t* from, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  // Clearing the source's top byte makes the saturating add leave the target's top byte unchanged,
  // as SaturatingAdd does.
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    __m128i source = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), colour);
    __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_adds_epu8(target, source));
  }
#endif
  // Finishes the last 0 to 3 pixels, or the whole row when built without SSE2.
  for (; i < n; ++i) to[i] = SaturatingAdd(to[i], from[i]);
}

#if defined(__x86_64__)
// The attribute permits AVX2 instructions in this function alone, so it may run only after HasAvx2
// has said yes.
__attribute__((target("avx2"))) void AddRowAvx2(uint32_t* to, const uint32_t* from, int32_t n) {
  int32_t i = 0;
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  for (; i + 8 <= n; i += 8) {
    __m256i source = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)), colour);
    __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_adds_epu8(target, source));
  }
  AddRowSse2(to + i, from + i, n - i);
}
#endif

bool HasAvx2() {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

void AddRow(uint32_t* to, const uint32_t* from, int32_t n) {
#if defined(__x86_64__)
  if (HasAvx2()) return AddRowAvx2(to, from, n);
#endif
  AddRowSse2(to, from, n);
}

void KeyedRowSse2(uint32_t* to, const uint32_t* from, int32_t n, uint32_t key) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
  for (; i + 4 <= n; i += 4) {
    __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    // A lane becomes all ones where the source equals the key. The whole word is compared, so the
    // top byte has to match as well.
    __m128i keep = _mm_cmpeq_epi32(source, keys);
    __m128i merged = _mm_or_si128(_mm_and_si128(keep, target), _mm_andnot_si128(keep, source));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), merged);
  }
#endif
  for (; i < n; ++i) to[i] = from[i] != key ? from[i] : to[i];
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void KeyedRowAvx2(uint32_t* to, const uint32_t* from, int32_t n, uint32_t key) {
  int32_t i = 0;
  const __m256i keys = _mm256_set1_epi32(static_cast<int32_t>(key));
  for (; i + 8 <= n; i += 8) {
    __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    __m256i keep = _mm256_cmpeq_epi32(source, keys);
    // The blend takes target bytes where keep is set and source bytes elsewhere, the same choice
    // as the and/or merge in KeyedRowSse2.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_blendv_epi8(source, target, keep));
  }
  KeyedRowSse2(to + i, from + i, n - i, key);
}
#endif

void KeyedRow(uint32_t* to, const uint32_t* from, int32_t n, uint32_t key) {
#if defined(__x86_64__)
  if (HasAvx2()) return KeyedRowAvx2(to, from, n, key);
#endif
  KeyedRowSse2(to, from, n, key);
}

}  // namespace

void BlitCopy(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy) {
  BlitRect rect;
  if (!ClipBlit(x, y, w, h, image, sx, sy, &rect)) return;
  ForEachBlitRow(rect, image, [](uint32_t* to, const uint32_t* from, int32_t n) {
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint32_t));
  });
}

void BlitAdd(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy) {
  BlitRect rect;
  if (!ClipBlit(x, y, w, h, image, sx, sy, &rect)) return;
  ForEachBlitRow(rect, image, AddRow);
}

void BlitKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy, uint32_t key) {
  BlitRect rect;
  if (!ClipBlit(x, y, w, h, image, sx, sy, &rect)) return;
  ForEachBlitRow(rect, image, [key](uint32_t* to, const uint32_t* from, int32_t n) { KeyedRow(to, from, n, key); });
}

void PutPixel(int32_t x, int32_t y, uint32_t colour) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) FrameBuffer[y * kScreenWidth + x] = colour;
}

// The flags are drawn before the radius is looked at, so even a negative radius uses up eight
// random numbers. A threshold of 256 or more sets every flag.
void DrawNoisyCircle(int32_t cx, int32_t cy, int32_t radius, int32_t threshold, const RgbColour* colour) {
  uint32_t word = ColourWord(colour);
  bool flags[8];
  for (bool& flag : flags) flag = (NextRandom() % 256) < threshold;
  if (radius < 0) return;
  // Midpoint circle: d decides whether b steps inwards, while s = 2a + 3 and t = 2b - 2 are kept
  // up to date by adding and subtracting 2. Radius 3 visits (0, 3), (1, 3) and (2, 2), then stops
  // because a has passed b; the mirrored points supply the other octants.
  int32_t a = 0, b = radius, d = 1 - radius, s = 3, t = 2 * radius - 2;
  while (a <= b) {
    const int32_t points[8][2] = {{cx + a, cy + b}, {cx - a, cy + b}, {cx - a, cy - b}, {cx + a, cy - b},
                                  {cx + b, cy + a}, {cx - b, cy + a}, {cx - b, cy - a}, {cx + b, cy - a}};
    for (int k = 0; k < 8; ++k)
      if (flags[k]) PutPixel(points[k][0], points[k][1], word);
    if (d >= 0) {
      d -= t;
      t -= 2;
      b -= 1;
    }
    d += s;
    s += 2;
    a += 1;
  }
}
