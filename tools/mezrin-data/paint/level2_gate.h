// The star gate's two pictures. The glow turns round every loose piece at its
// own size (a piece is drawn while within 50 pixels of the screen, so the
// glow stays inside a circle of that radius) and, once the gate is open, over
// its middle at the fly-in's zoom, up to twelve times. The gate itself is a
// ring drawn twice at a pulsing scale of up to about one, then up to twelve
// as the ship flies in: its middle fills the screen, so it is soft and
// see-through there, and nothing in it is finer than a few pixels.
#pragma once

#include "paint/paint_kit.h"

inline constexpr int kGlowSize = 100;
inline constexpr int kGateSize = 200;

paint::AlphaPicture PaintGateGlow();
paint::AlphaPicture PaintGate();
