// libFuzzer target: any bytes as a TGA or JPEG file. Whatever the readers
// accept must hold pixels for its whole size, or none at all (a TGA type
// without a reader), and drawing it must stay inside both the image and the
// screen (the sanitisers watch every access).
#include <cstdint>
#include <string>

#include "core/control_block.h"
#include "fuzz_support.h"
#include "gfxlib/blit.h"
#include "gfxlib/image_files.h"
#include "gfxlib/triangles.h"

namespace {

void Exercise(const Image& image) {
  size_t bytes = static_cast<size_t>(image.width) * image.height * (image.format == kImageWords ? 4 : 1);
  volatile uint8_t sum = 0;
  if (image.pixels != nullptr)
    for (size_t i = 0; i < bytes; ++i) sum = sum + image.pixels[i];
  if (image.planarPalette != nullptr) sum = sum + image.planarPalette[767] + image.packedPalette[767];
  BlitCopy(-3, -2, -1, -1, &image, 0, 0);
  BlitAdd(790, 590, -1, -1, &image, 1, 1);
  BlitKeyed(0, 0, -1, -1, &image, 0, 0, 0);
  TriangleVertex a{1, 10, 10, -0.5f, -0.5f}, b{1, 300, 40, 1.5f, 0}, c{1, 40, 300, 0, 1.5f};
  TexturedTriangle triangle{&a, &b, &c, &image};
  DrawTexturedTriangle(&triangle, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AllocateFrameBuffers();
  const std::string path = WriteFuzzFile("image", data, size);
  Image tga;
  if (ReadTga(path.c_str(), 0, &tga) == 0) Exercise(tga);
  ImageFree(&tga);
  Image jpeg;
  if (ReadJpeg(path.c_str(), 0, &jpeg) == 1) Exercise(jpeg);
  ImageFree(&jpeg);
  return 0;
}
