// Flat and textured triangles, and triangle shapes (vector figures).
#pragma once

#include <cstdint>

#include "core/image.h"
#include "gfxlib/blit.h"

struct TriangleVertex {
  float depth;
  int32_t x;
  int32_t y;
  float u;
  float v;
};

struct Triangle {
  TriangleVertex* first;
  TriangleVertex* second;
  TriangleVertex* third;
};

struct TexturedTriangle {
  TriangleVertex* first;
  TriangleVertex* second;
  TriangleVertex* third;
  const Image* texture;
};

// Groups of: colour (0x00RRGGBB, -1 ends the list), n, then n * six corners.
using TriangleShape = int32_t;

void FillTriangle(const Triangle* triangle, const RgbColour* colour);
void ScanTriangleEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* rowMin, int32_t* rowMax);
void DrawTriangleShape(const TriangleShape* shape, int32_t pivotX, int32_t pivotY, float scale, int32_t x, int32_t y,
                       float angle);

void DrawTexturedTriangle(const TexturedTriangle* triangle, uint8_t blend);
// Only the triangle's spans on screen rows firstRow .. endRow - 1, each with
// the bytes the whole triangle gives it: bands of rows may be drawn at once.
void DrawTexturedTriangleRows(const TexturedTriangle* triangle, uint8_t blend, int32_t firstRow, int32_t endRow);
// A magnified picture blended with the game's rounded table, in AVX2: its
// texels are first weighed once (each colour's share in the low bytes, the
// weight in the top byte), and every pixel then takes its texel's share from
// a few rows of them loaded at once. The same bytes as
// DrawTexturedTriangleRows with blending. CanDrawWeighed says whether the
// picture can be drawn so now; `weighed` holds width x height words.
bool CanDrawWeighed(const Image& texture);
void WeighTexels(const Image& texture, uint32_t* weighed);
void DrawWeighedTriangleRows(const TexturedTriangle* triangle, const uint32_t* weighed, int32_t firstRow,
                             int32_t endRow);
// Triangles blended over rows firstRow .. endRow - 1 a few rows at a time,
// each few rows by every triangle in turn, so that the later ones find the
// rows in the cache: every pixel is blended by them in the order given, the
// same bytes as drawing them one after the other. weighed[i] holds the
// weighed texels of triangle i's picture (DrawWeighedTriangleRows), or is
// null to draw it as DrawTexturedTriangleRows with blend 1.
void DrawBlendedTrianglesRows(const TexturedTriangle* const* triangles, const uint32_t* const* weighed, int count,
                              int32_t firstRow, int32_t endRow);
void DrawTexturedSpan(double xa, double xb, double uza, double uzb, double vza, double vzb, double iza, double izb,
                      int32_t rowStart, uint8_t blend, const Image* texture);
