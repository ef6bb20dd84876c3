// BuildSharedFiles: the colour table and the text image every scene shares.
#include "paint/shared_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pack/pack_parts.h"
#include "pack/pack_writer.h"
#include "paint/paint_kit.h"
#include "paint/text_render.h"
#include "shell/shell_files.h"

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Paints one line of text, centred, into its 25-row band of the text image.
bool PaintTextLine(const TextLine& line, int band, paint::Canvas* picture) {
  TextBitmap text;
  // The largest size that fits the width; the lines are short, so this only
  // shrinks a line that someone made too long.
  for (int size = kTextPixelHeight; size >= 8; --size) {
    if (!RenderText(line.text, size, FontFace::kSansBold, &text)) return false;
    if (text.width <= kTextImageWidth - 8) break;
  }
  // Centred by the ink rather than the advance, so a line ending in "!" or
  // a wide letter does not look pushed aside.
  int inkLeft = text.width, inkRight = -1;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x)
      if (text.coverage[static_cast<size_t>(y) * text.width + x] != 0) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
  if (inkRight < 0) return true;
  const int left = (kTextImageWidth - (inkRight - inkLeft + 1)) / 2 - inkLeft;
  const int top = band * kTextLineHeight + (kTextLineHeight - text.height) / 2 + 1;
  for (int y = 0; y < text.height; ++y) {
    const int row = top + y;
    if (row < band * kTextLineHeight || row >= (band + 1) * kTextLineHeight) continue;
    for (int x = 0; x < text.width; ++x) {
      const int column = left + x;
      if (column < 0 || column >= kTextImageWidth) continue;
      const uint32_t cover = text.coverage[static_cast<size_t>(y) * text.width + x];
      // A warm white, scaled by the coverage so the edges stay antialiased.
      const uint32_t red = 255 * cover / 255, green = 244 * cover / 255, blue = 214 * cover / 255;
      picture->At(column, row) = (red << 16) | (green << 8) | blue;
    }
  }
  return true;
}

}  // namespace

uint8_t ColourTableEntry(int row, int column) {
  if (row < 128) {
    // Blend weight row/127, rounded to nearest. 127 is odd, so column x row
    // / 127 is never exactly half-way and rows w and 127 - w always add up to
    // exactly the column: blends never overflow the 8-bit sum.
    return static_cast<uint8_t>((2 * column * row + 127) / 254);
  }
  // Star rows: a screen blend towards white by (row - 128) / 127, so row 128
  // leaves a pixel as it is and row 255 makes it white; a star on black shows
  // at the brightness its row asks for.
  const int lift = row - 128;
  return static_cast<uint8_t>(column + (2 * (255 - column) * lift + 127) / 254);
}

std::vector<uint8_t> BuildColourTable() {
  std::vector<uint8_t> table(static_cast<size_t>(kColourTableRows) * 256);
  for (int row = 0; row < kColourTableRows; ++row)
    for (int column = 0; column < 256; ++column)
      table[static_cast<size_t>(row) * 256 + column] = ColourTableEntry(row, column);
  return table;
}

const TextLine* TextLines() {
  static const TextLine kLines[kTextLineCount] = {
      {"Calibrating - stand still"},    // the installation's calibration banner
      {"Gate reached - well done!"},    // level 2 flying into the gate
      {"Find your way to the rocket"},  // level 1's start hint
  };
  return kLines;
}

bool BuildTextImage(paint::Canvas* picture) {
  *picture = paint::Canvas(kTextImageWidth, kTextImageHeight);
  for (int band = 0; band < kTextLineCount; ++band) {
    if (!PaintTextLine(TextLines()[band], band, picture)) return false;
  }
  return true;
}

bool BuildSharedFiles(const std::string& packDir) {
  const std::string tablePath = PreparePackFile(packDir, "coltab.dat");
  if (tablePath.empty()) return false;
  if (!WriteBytes(tablePath, BuildColourTable())) {
    std::fprintf(stderr, "mezrin-data: cannot write %s\n", tablePath.c_str());
    return false;
  }
  paint::Canvas picture(kTextImageWidth, kTextImageHeight);
  if (!BuildTextImage(&picture)) {
    std::fprintf(stderr, "mezrin-data: cannot render the text lines\n");
    return false;
  }
  return paint::SaveColourPicture(packDir, kShellFiles[kShellTextImage], picture);
}
