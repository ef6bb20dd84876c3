// Level 2's ten rocks. Rocks of one kind are joined by arcs in that kind's
// two colours, so each rock is painted from the same pair: the arc tells the
// player which rocks belong together. A rock's reach is the half-diagonal of
// its picture (it hits the ship within that plus a margin, and is drawn only
// within 100 pixels of the screen), so the pictures are cropped tight and kept
// under 140 pixels a side.
#pragma once

#include "paint/paint_kit.h"

inline constexpr int kRockKinds = 10;

// Kind 0..9, the picture "rock<kind + 1>" with its alpha.
paint::AlphaPicture PaintRock(int kind);
