// The path scope: every integer position the man has held is kept in the
// trail, and the scope in the window replots it like an X-Y oscilloscope,
// sending each plotted point to the sound computer. After the arm is switched
// off the scope replays the trail scattered into mirrored copies, under
// interference lines, and the window glows.
#pragma once

#include <cstdint>

#include "scenes/level1/level1_state.h"

// Which replayed points are mirrored left to right (1) and which are not
// turned upside down (1).
extern const uint8_t FlipXTable[64];
extern const uint8_t FlipYTable[64];

// The world area the scope maps onto its picture.
constexpr int32_t kScopeWorldWidth = 2048;
constexpr int32_t kScopeWorldHeight = 1500;

// First in the world's update: a new point whenever the man's integer screen
// position changes. Once the trail is full, each new point replaces the oldest.
void RecordTrail();
// Clears the scope picture and plots the trail into it (sweep, or replay after
// the arm-off), with the coordinate cues; then rolls trailPos on.
void DrawScope();
// After the arm-off: the interference lines over the scope, more every frame.
void DrawInterference();
// The window's glow and the "inthebox" cue.
void DrawWindowGlow();
