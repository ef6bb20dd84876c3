// The image record every drawing operation reads.
#pragma once

#include <cstdint>

// What an image's pixels are; an image no reader filled has none.
enum ImageFormatValue : uint8_t {
  kImageEmpty = 0,
  kImageBytes = 1,  // one byte per pixel: grey, a mask, or a colour-mapped picture's indices
  kImageWords = 2,  // one 32-bit word 0x00RRGGBB per pixel
};

struct Image {
  uint8_t format = kImageEmpty;  // an ImageFormatValue
  int32_t width = 0;
  int32_t height = 0;
  uint8_t* pixels = nullptr;         // width * height pixels, top row first, no padding
  uint8_t* planarPalette = nullptr;  // 768 bytes for a colour-mapped TGA, else none
  uint8_t* packedPalette = nullptr;  // the same palette as R, G, B triples
};

inline uint32_t* ImageWords(const Image& image) { return reinterpret_cast<uint32_t*>(image.pixels); }

// True when the image holds 32-bit pixels for its whole size, so a drawer may read it.
inline bool HasWordPixels(const Image& image) {
  return image.pixels != nullptr && image.format == kImageWords && image.width > 0 && image.height > 0;
}
