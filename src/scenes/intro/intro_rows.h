// The per-row loops of the intro's full-screen effects. They run over every
// pixel of every frame, so each picks the widest vector unit the CPU has; all
// variants give the same bytes as the plain per-pixel loops.
#pragma once

#include <cstdint>

// Where title[x] has a colour, frame[x] takes it; elsewhere frame[x] darkens
// by 234/256 and rotates its channels (B from G, G from R, R from B).
void TrailRow(uint32_t* frame, const uint32_t* title, int32_t n);

// One BandBlend stage over n consecutive pixels: each new channel is
// keep[the old channel `stage` places after it] + take[the one after that],
// counting R, G, B round, as an 8-bit sum.
void BandPixels(uint32_t* frame, int32_t n, const uint8_t* keep, const uint8_t* take, int stage);
// The same stage at weight w (0..127) when keep and take are the game's own
// rows 127 - w and w (c * w / 127 rounded): the same bytes by arithmetic.
// False, with the frame untouched, where the CPU has no vector unit for it.
bool BandPixelsRounded(uint32_t* frame, int32_t n, int w, int stage);

// What a still hidden pixel shows, by its R; oneColour when all 256 agree.
struct HiddenColours {
  uint32_t byRed[256];
  bool oneColour;
};

// Where order[x] is above level, frame[x] takes hidden.byRed[its R] as its colour.
void RevealRow(uint32_t* frame, const uint8_t* order, int32_t n, uint32_t level, const HiddenColours& hidden);
