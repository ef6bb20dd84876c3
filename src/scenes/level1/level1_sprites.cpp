/*
 * Loads, places and draws the level's sprites, and answers its collision questions. A screen point
 * becomes a world point by adding the camera, and its colour is then looked up in the walk mask
 * and in the moving masks. A moving mask is an extra frame in its sprite's own strip, so it
 * follows the sprite's position without further bookkeeping. The rectangle tests work on whole
 * frames and never look at pixels.
 */
#include "scenes/level1/level1_sprites.h"

#include <cstring>

#include "core/numeric.h"
#include "gfxlib/blit.h"
#include "gfxlib/image_files.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_state.h"

namespace {

// The moving masks in the order in which they decide a point.
SceneSprite* const kMovingMasks[kMovingMaskCount] = {&Level1.elevator1, &Level1.rope,  &Level1.hatch,
                                                     &Level1.elevator2, &Level1.scrap, &Level1.armSteps};

// The word at (column, row) of a picture, or `outside` where the picture has
// no such pixel.
uint32_t PixelOr(const Image& image, int64_t column, int64_t row, uint32_t outside) {
  // A picture without word pixels gives `outside` everywhere: a missing walk mask is solid all
  // over, a missing moving mask is free.
  if (!HasWordPixels(image) || column < 0 || row < 0 || column >= image.width || row >= image.height) return outside;
  return ImageWords(image)[row * image.width + column];
}

uint32_t MovingMaskAt(int64_t wx, int64_t wy) {
  const float fx = static_cast<float>(wx), fy = static_cast<float>(wy);
  for (int m = 0; m < kMovingMaskCount; ++m) {
    if (Level1.maskEnabled[m] == 0) continue;
    const SceneSprite& s = *kMovingMasks[m];
    // The frame's rectangle at x and y decides; offsetX and offsetY move only the drawing.
    if (!(s.x <= fx && fx < s.x + s.frameWidth && s.y <= fy && fy < s.y + s.frameHeight)) continue;
    const int64_t column = SaturatingTrunc(double{fx} - s.x);
    const int64_t row = SaturatingTrunc(double{fy} - s.y);
    // A row beyond the frame would read past the mask frame, so the point is free, and later masks
    // are not asked.
    if (column >= s.frameWidth || row >= s.frameHeight) return 0;
    // The mask frame comes right after the drawn ones, whichever of them is showing: with 4 frames
    // of 50 rows it starts at row 200.
    return PixelOr(s.image, column, int64_t{s.frameCount} * s.frameHeight + row, 0);
  }
  return 0;
}

// Points (x0 + i * stepX, y0 + i * stepY) of the screen, i < n, counted in the
// walk mask and the moving masks.
int32_t CountRun(int32_t x, int32_t y, int32_t n, int32_t stepX, int32_t stepY, uint32_t colour) {
  // Only the starting row is tested, so a column from y = -1 counts 0 whatever lies further down.
  if (y < 0 || n <= 0) return 0;
  int32_t count = 0;
  int64_t wx = int64_t{Level1.camX} + x, wy = int64_t{Level1.camY} + y;
  for (int32_t i = 0; i < n; ++i, wx += stepX, wy += stepY) {
    // The whole word must match, top byte included. A point that matches in both masks counts
    // twice, so a run of n points can return up to 2 * n.
    if (PixelOr(Level1Images.walkMask, wx, wy, kMaskSolid) == colour) ++count;
    if (MovingMaskAt(wx, wy) == colour) ++count;
  }
  return count;
}

// Half-open, in 64 bits so that corners of rectangles at the int32 ends do not wrap.
bool InRect(int64_t px, int64_t py, int64_t rx, int64_t ry, int64_t rw, int64_t rh) {
  return rx <= px && px < rx + rw && ry <= py && py < ry + rh;
}

}  // namespace

void InitSceneSprite(SceneSprite* sprite, const char* file, int32_t frameWidth, int32_t frameHeight, int32_t frameCount,
                     int32_t hasMask) {
  // Freed while the record still points to the picture; the assignment below then clears position,
  // offsets and frames as well.
  ImageFree(&sprite->image);
  *sprite = SceneSprite{};
  // A strip of the level's file table is held to its described size.
  const DataFile* described = nullptr;
  for (const DataFile& entry : kLevel1Files)
    if (std::strcmp(entry.name, file) == 0) described = &entry;
  if (described != nullptr)
    LoadDataImage(*described, &sprite->image);
  else
    LoadImage(file, &sprite->image);
  // Set whether or not the picture loaded, so the rectangle tests work without it.
  sprite->frameWidth = frameWidth;
  sprite->frameHeight = frameHeight;
  sprite->frameCount = frameCount;
  sprite->hasMask = hasMask;
}

void PlaceSceneSprite(SceneSprite* sprite, int32_t x, int32_t y, int32_t frame) {
  sprite->x = static_cast<float>(x);
  sprite->y = static_cast<float>(y);
  sprite->frame = frame;
}

void DrawSceneSprite(const SceneSprite* sprite, int32_t dx, int32_t dy) {
  // The position is truncated before the whole-number shifts are added. The source row counts from
  // frameBase: frame 2 on base 3 with 50 rows a frame starts at row 250.
  BlitKeyed(SaturatingTrunc(sprite->x) + sprite->offsetX + dx, SaturatingTrunc(sprite->y) + sprite->offsetY + dy,
            sprite->frameWidth, sprite->frameHeight, &sprite->image, 0,
            sprite->frameHeight * (sprite->frame + sprite->frameBase), 0);
}

int PointInRect(int32_t px, int32_t py, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
  return InRect(px, py, rx, ry, rw, rh) ? 1 : 0;
}

int RectsOverlap(int32_t ax, int32_t ay, int32_t aw, int32_t ah, int32_t bx, int32_t by, int32_t bw, int32_t bh) {
  // The far corners are the last pixels inside, so rectangles that merely touch do not meet: one
  // from 0 and 10 wide ends at 9, outside one that starts at 10. Corners are tried both ways round
  // because a large rectangle has none of its own inside a small one that it encloses.
  const int64_t ar = int64_t{ax} + aw - 1, ab = int64_t{ay} + ah - 1;
  const int64_t br = int64_t{bx} + bw - 1, bb = int64_t{by} + bh - 1;
  return (InRect(ax, ay, bx, by, bw, bh) || InRect(ar, ay, bx, by, bw, bh) || InRect(ax, ab, bx, by, bw, bh) ||
          InRect(ar, ab, bx, by, bw, bh) || InRect(bx, by, ax, ay, aw, ah) || InRect(br, by, ax, ay, aw, ah) ||
          InRect(bx, bb, ax, ay, aw, ah) || InRect(br, bb, ax, ay, aw, ah))
             ? 1
             : 0;
}

// Shifts b alone, which can bring a world sprite into the man's screen coordinates. The shift is
// added before truncation: 10.5 + 0.5 gives 11, not 10.
int SpritesOverlap(const SceneSprite* a, const SceneSprite* b, float dx, float dy) {
  return RectsOverlap(SaturatingTrunc(a->x), SaturatingTrunc(a->y), a->frameWidth, a->frameHeight,
                      SaturatingTrunc(dx + b->x), SaturatingTrunc(dy + b->y), b->frameWidth, b->frameHeight);
}

uint32_t MovingMaskPixel(int32_t wx, int32_t wy) { return MovingMaskAt(wx, wy); }

uint32_t WalkMaskPixel(int32_t wx, int32_t wy) { return PixelOr(Level1Images.walkMask, wx, wy, kMaskSolid); }

int32_t CountWhiteRow(int32_t x, int32_t y, int32_t n) { return CountRun(x, y, n, 1, 0, kMaskSolid); }

int32_t CountWhiteColumn(int32_t x, int32_t y, int32_t n) { return CountRun(x, y, n, 0, 1, kMaskSolid); }

// Points outside the walk mask read as solid, so they never count as ladder.
int32_t CountRedRow(int32_t x, int32_t y, int32_t n) { return CountRun(x, y, n, 1, 0, kMaskLadder); }
