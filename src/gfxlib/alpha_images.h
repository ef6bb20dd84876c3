// Pictures that carry their own alpha in the top byte of each pixel: giving
// a picture the alpha of a greyscale file, and drawing it turned and scaled.
#pragma once

#include <cstdint>

#include "core/image.h"

// Puts alpha's bytes into the top byte of image's pixels; only for a
// one-byte alpha of the image's own size (a misfit is traced and the
// picture stays opaque). Nothing happens to an image without word pixels.
void MergeAlpha(Image* image, const Image* alpha);
// The image centred on (x, y), scaled and turned, blended by its top byte.
void DrawRotatedImage(int32_t x, int32_t y, float scale, float angle, const Image* image);

struct PicturePlace {
  int32_t x, y;
  float scale, angle;
};
// Copies of one image, each centred, scaled and turned as its place says,
// drawn a few rows at a time: the same bytes as drawing them one after the
// other in the order given, with each row's later copies blended while the
// row is still in the cache.
void DrawRotatedCopies(const Image* image, const PicturePlace* places, int count);
