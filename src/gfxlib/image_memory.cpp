/*
 * Allocates and frees image memory through the C heap, so pixels and palettes released here must
 * come from malloc or calloc.
 */
#include <cstdlib>

#include "core/trace.h"
#include "gfxlib/image_files.h"

// Asking for at least one byte makes null mean failure, even for size 0.
void AllocZeroed(void** where, size_t size) {
  *where = std::calloc(size == 0 ? 1 : size, 1);
  if (*where == nullptr) TraceLog("ALLOC_MEM ERROR [size:%d]", static_cast<int>(size));
}

void ImageCreate(Image* image, int32_t width, int32_t height) {
  std::free(image->pixels);
  image->pixels = nullptr;
  // A negative size would become a huge request; such an image simply has no pixels.
  if (width > 0 && height > 0) {
    void* pixels = nullptr;
    AllocZeroed(&pixels, static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    image->pixels = static_cast<uint8_t*>(pixels);
  }
  // Size and format are set even without pixels, so check pixels before drawing.
  image->format = kImageWords;
  image->width = width;
  image->height = height;
}

void ImageFree(Image* image) {
  std::free(image->pixels);
  std::free(image->planarPalette);
  std::free(image->packedPalette);
  *image = Image{};
}
