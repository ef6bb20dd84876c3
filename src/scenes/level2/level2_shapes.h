// The triangle figures of level 2 and their colours. Shape units: the ship
// is 16 x 16 with its pivot at (8, 8) and the nose towards negative y; a gate
// piece is 8 x 8 with its pivot at (4, 4) and its corner (8, 8) towards the
// gate's centre.
#pragma once

#include "gfxlib/blit.h"
#include "gfxlib/triangles.h"

// clang-format off
inline constexpr TriangleShape ShipShape[] = {
    0xFF4000, 4, 0, 16, 8, 0, 8, 12,  8, 0, 16, 16, 8, 12,  3, 10, 4, 5, 5, 10,  11, 10, 12, 5, 13, 10,
    0xFA693D, 2, 0, 16, 8, 0, 4, 12,  4, 12, 8, 0, 8, 4,
    0x7D1100, 4, 8, 0, 8, 4, 12, 12,  8, 0, 14, 12, 12, 12,  12, 12, 14, 12, 14, 13,  14, 12, 16, 16, 14, 13,
    0xFFFF00, 1, 6, 8, 8, 9, 8, 14,
    0xFEBF00, 1, 8, 9, 10, 8, 8, 14,
    0xB2B2B2, 1, 6, 8, 10, 8, 8, 9,
    0x97FF70, 2, 6, 4, 8, -1, 8, 3,  8, -1, 10, 4, 8, 3,
    0xCBFFB8, 1, 6, 4, 8, -1, 8, 2,
    -1};

// Rear flames: left, middle, right; their tips (the last y of each) move.
inline constexpr TriangleShape RearFlameShape[] = {
    0xBFFF00, 3, 2, 16, 6, 16, 4, 18,  6, 18, 10, 18, 8, 20,  10, 16, 14, 16, 12, 18,
    -1};
inline constexpr int kRearTipLeft = 7;
inline constexpr int kRearTipMiddle = 13;
inline constexpr int kRearTipRight = 19;

// Front flames, left and right of the nose.
inline constexpr TriangleShape FrontFlameShape[] = {
    0xBFFF00, 2, 3, 4, 5, 4, 4, 3,  11, 4, 13, 4, 12, 3,
    -1};
inline constexpr int kFrontTipLeft = 7;
inline constexpr int kFrontTipRight = 13;

inline constexpr TriangleShape PieceShape[] = {
    0x4C4C4C, 2, 0, 8, 2, 2, 3, 5,  3, 5, 2, 2, 6, 6,
    0x999999, 2, 2, 2, 5, 3, 6, 6,  2, 2, 8, 0, 5, 3,
    0x32325A, 4, 0, 8, 3, 5, 6, 6,  0, 8, 6, 6, 8, 8,  5, 3, 8, 0, 6, 6,  8, 0, 8, 8, 6, 6,
    -1};

// The first two groups of a piece, whose colours flash while the gate is open.
inline constexpr TriangleShape FlashingPieceShape[] = {
    0x4C4C00, 2, 0, 8, 2, 2, 3, 5,  3, 5, 2, 2, 6, 6,
    0x999900, 2, 2, 2, 5, 3, 6, 6,  2, 2, 8, 0, 5, 3,
    -1};
inline constexpr int kFlashColourFirst = 0;
inline constexpr int kFlashColourSecond = 14;
// clang-format on

// The shield's five rings, and how far each one's wobble runs ahead.
inline constexpr RgbColour ShieldColours[5] = {{255, 128, 0}, {255, 0, 0}, {128, 255, 0}, {0, 255, 0}, {0, 255, 128}};
inline constexpr float kShieldRingOffsets[5] = {0.0f, 3.141592653f / 4, 3.141592653f / 2, 3.0f * 3.141592653f / 8,
                                                3.141592653f / 2};

// Per rock kind, the two colours of its arcs: B solid, A dotted.
struct ArcColourPair {
  RgbColour a;
  RgbColour b;
};
inline constexpr ArcColourPair ArcColours[10] = {
    {{198, 224, 196}, {213, 234, 220}}, {{137, 219, 168}, {113, 213, 135}}, {{223, 138, 225}, {234, 104, 148}},
    {{197, 162, 0}, {133, 82, 0}},      {{191, 137, 9}, {195, 150, 9}},     {{163, 186, 124}, {97, 119, 76}},
    {{196, 210, 105}, {149, 167, 88}},  {{58, 80, 72}, {180, 198, 209}},    {{180, 125, 11}, {242, 184, 160}},
    {{255, 21, 0}, {255, 255, 117}},
};
