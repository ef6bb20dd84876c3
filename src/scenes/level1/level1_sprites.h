// The level's sprite record, the collision masks and the rectangle tests.
// What is floor, wall and ladder is painted: white in a mask is solid, red is
// ladder, anything else is free. The man's movement asks only how many solid
// or ladder pixels lie along a short run next to him.
#pragma once

#include <cstdint>

#include "core/image.h"

constexpr uint32_t kMaskSolid = 0xFFFFFF;
constexpr uint32_t kMaskLadder = 0xFF0000;

struct SceneSprite {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frameCount = 0;  // drawn frames; a mask frame follows them
  float x = 0.0f;          // top-left: world pixels, screen pixels for the man
  float y = 0.0f;
  int32_t offsetX = 0;  // added to the position when drawing
  int32_t offsetY = 0;
  int32_t frame = 0;
  int32_t frameBase = 0;
  int32_t hasMask = 0;
  Image image;
};

// The moving masks, in the order in which they decide a point. Both lifts
// come before the scrap heap, whose rectangle covers the shaft they share:
// inside a lift's rectangle its own platform is what a rider stands on.
enum MovingMask : int32_t {
  kMaskElevator1,
  kMaskRope,
  kMaskHatch,
  kMaskElevator2,
  kMaskScrap,
  kMaskArmSteps,
  kMovingMaskCount
};

void InitSceneSprite(SceneSprite* sprite, const char* file, int32_t frameWidth, int32_t frameHeight, int32_t frameCount,
                     int32_t hasMask);
void PlaceSceneSprite(SceneSprite* sprite, int32_t x, int32_t y, int32_t frame);
void DrawSceneSprite(const SceneSprite* sprite, int32_t dx, int32_t dy);

int PointInRect(int32_t px, int32_t py, int32_t rx, int32_t ry, int32_t rw, int32_t rh);
int RectsOverlap(int32_t ax, int32_t ay, int32_t aw, int32_t ah, int32_t bx, int32_t by, int32_t bw, int32_t bh);
int SpritesOverlap(const SceneSprite* a, const SceneSprite* b, float dx, float dy);

// The word of the first enabled moving mask whose rectangle holds the world
// point, whatever its colour; 0 where none does. Outside a mask frame's
// pixels (a strip cut short) the point is free.
uint32_t MovingMaskPixel(int32_t wx, int32_t wy);
// The walk mask's word at a world point; outside the picture everything is
// solid, so the world's edges are walls.
uint32_t WalkMaskPixel(int32_t wx, int32_t wy);

// Counts over n points from the screen point (x, y) along a row or down a
// column: one for each point white (red) in the walk mask, one more for each
// point white (red) in a moving mask. A screen row above the top counts 0.
int32_t CountWhiteRow(int32_t x, int32_t y, int32_t n);
int32_t CountWhiteColumn(int32_t x, int32_t y, int32_t n);
int32_t CountRedRow(int32_t x, int32_t y, int32_t n);
