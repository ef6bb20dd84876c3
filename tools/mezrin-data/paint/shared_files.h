// The shared files' contents, for the builder and its tests.
#pragma once

#include <cstdint>
#include <vector>

#include "paint/paint_kit.h"

constexpr int kColourTableRows = 256;  // the file's rows; the game mirrors 0..127 above them
constexpr int kTextImageWidth = 300;   // drawn at x 250 over the screen centre
constexpr int kTextLineHeight = 25;
constexpr int kTextLineCount = 3;  // calibration banner, level 2's end, level 1's hint
constexpr int kTextImageHeight = kTextLineHeight * kTextLineCount;
constexpr int kTextPixelHeight = 17;

struct TextLine {
  const char* text;
};

// Row 0..255, column 0..255 of "coltab.dat".
uint8_t ColourTableEntry(int row, int column);
std::vector<uint8_t> BuildColourTable();  // 65,536 bytes, row by row

// kTextLineCount lines, top band first.
const TextLine* TextLines();
// The text image, kTextImageWidth x kTextImageHeight.
bool BuildTextImage(paint::Canvas* picture);
