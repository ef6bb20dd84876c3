// Text drawn with a real font (DejaVu through FreeType), antialiased, as a
// coverage bitmap the pack's pictures are painted from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255, top row first
};

enum class FontFace { kSans, kSansBold, kSerifBold, kMono };

// Renders one line at the given pixel height (the font's em size); the bitmap
// is as wide as the text's advance and `pixelHeight * 5 / 4` tall with the
// baseline at `pixelHeight`. false when the font cannot be loaded.
bool RenderText(const std::string& text, int pixelHeight, FontFace face, TextBitmap* out);
