// The image record every drawing operation reads.
#pragma once

#include <cstdint>

struct Image {
  uint8_t format = 0;  // 1: one byte per pixel; 2: one 32-bit word 0x00RRGGBB per pixel
  int32_t width = 0;
  int32_t height = 0;
  uint8_t* pixels = nullptr;         // width * height pixels, top row first, no padding
  uint8_t* planarPalette = nullptr;  // 768 bytes for a colour-mapped TGA, else none
  uint8_t* packedPalette = nullptr;  // the same palette as R, G, B triples
};

inline uint32_t* ImageWords(const Image& image) { return reinterpret_cast<uint32_t*>(image.pixels); }

// True when the image holds 32-bit pixels for its whole size, so a drawer may read it.
inline bool HasWordPixels(const Image& image) {
  return image.pixels != nullptr && image.format == 2 && image.width > 0 && image.height > 0;
}
