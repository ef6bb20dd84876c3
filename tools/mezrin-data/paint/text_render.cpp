/*
 * Turns one line of UTF-8 text into a coverage bitmap in two passes over its glyphs. The first
 * pass only measures, adding up advances and kerning to fix each pen position and the bitmap's
 * width. The second renders each glyph and merges it in at its stored position. The library and
 * font are opened afresh for each call and released on every way out.
 */
#include "paint/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#ifndef MEZRIN_FONT_DIR
#define MEZRIN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

const char* FontFileName(FontFace face) {
  switch (face) {
    case FontFace::kSans:
      return "DejaVuSans.ttf";
    case FontFace::kSansBold:
      return "DejaVuSans-Bold.ttf";
    case FontFace::kSerifBold:
      return "DejaVuSerif-Bold.ttf";
    case FontFace::kMono:
      return "DejaVuSansMono.ttf";
  }
  return "DejaVuSans.ttf";
}

// The pack's texts are ours and mostly ASCII, but a stray accented letter in a
// caption must not turn into two garbage glyphs.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> codes;
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    int extra = 0;
    uint32_t code = lead;
    // The lead byte tells how many bytes follow and gives the top bits: 0xC3 0xA9 becomes 3 << 6 |
    // 0x29 = 0xE9. Plain ASCII passes through unchanged.
    if (lead >= 0xF0) {
      extra = 3;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    }
    ++i;
    // The size check ends a sequence cut off by the end of the text instead of reading past it.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) {
      code = (code << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
    }
    codes.push_back(code);
  }
  return codes;
}

struct FontSession {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FontSession() {
    // The face belongs to the library, so it has to go first. The null checks cover returns taken
    // before either was opened.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// Glyph coverage is merged with max so that overlapping antialiased edges of
// neighbouring letters never wrap around or over-brighten.
void MergeGlyph(const FT_Bitmap& bitmap, int left, int top, TextBitmap* out) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= out->height) continue;
    // Pitch is the signed byte step between rows and can differ from the width, hence the signed
    // arithmetic.
    const uint8_t* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= out->width) continue;
      uint8_t& dst = out->coverage[static_cast<size_t>(y) * out->width + x];
      dst = std::max(dst, src[col]);
    }
  }
}

}  // namespace

bool RenderText(const std::string& text, int pixelHeight, FontFace face, TextBitmap* out) {
  if (out == nullptr || pixelHeight <= 0) return false;
  FontSession font;
  if (FT_Init_FreeType(&font.library) != 0) return false;
  const std::string path = std::string(MEZRIN_FONT_DIR) + "/" + FontFileName(face);
  if (FT_New_Face(font.library, path.c_str(), 0, &font.face) != 0) {
    std::fprintf(stderr, "mezrin-data: cannot load font %s\n", path.c_str());
    font.face = nullptr;
    return false;
  }
  if (FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return false;

  const std::vector<uint32_t> codes = DecodeUtf8(text);
  const bool kerning = FT_HAS_KERNING(font.face);

  // First pass: pen positions in 26.6 units, so the bitmap is exactly as wide
  // as the line's advance.
  std::vector<long> penX(codes.size());
  std::vector<FT_UInt> glyphs(codes.size());
  long pen = 0;
  FT_UInt previous = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    glyphs[i] = FT_Get_Char_Index(font.face, codes[i]);
    // Index 0 means the font lacks the character; such a glyph is still drawn, but not kerned.
    if (kerning && previous != 0 && glyphs[i] != 0) {
      FT_Vector delta;
      if (FT_Get_Kerning(font.face, previous, glyphs[i], FT_KERNING_DEFAULT, &delta) == 0) {
        pen += delta.x;
      }
    }
    penX[i] = pen;
    if (FT_Load_Glyph(font.face, glyphs[i], FT_LOAD_DEFAULT) != 0) return false;
    pen += font.face->glyph->advance.x;
    previous = glyphs[i];
  }

  // Rounds up to whole pixels: 130 units, just over 2 pixels, give 3.
  out->width = static_cast<int>((pen + 63) / 64);
  out->height = pixelHeight * 5 / 4;
  // Clears whatever an earlier call left, so a caller can reuse one bitmap for several sizes.
  // Returns before this point leave the caller's bitmap untouched.
  out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);

  for (size_t i = 0; i < codes.size(); ++i) {
    // The face has a single glyph slot that each load overwrites, so the glyph is loaded again
    // here.
    if (FT_Load_Glyph(font.face, glyphs[i], FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = font.face->glyph;
    // Adding 32 rounds the pen to the nearest pixel: 100 units land on 2.
    const int left = static_cast<int>((penX[i] + 32) / 64) + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, while rows count downwards from the top.
    const int top = pixelHeight - slot->bitmap_top;
    MergeGlyph(slot->bitmap, left, top, out);
  }
  return true;
}
