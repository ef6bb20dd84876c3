// libFuzzer target: any bytes as the colour table file. Whatever it holds
// (short, long, anything), the table is built whole, the game's fast blends
// are used only for a table that is the rounded one, and the blending
// drawers read only the table's rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/control_block.h"
#include "core/data_path.h"
#include "fuzz_support.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/lines.h"
#include "gfxlib/triangles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  AllocateFrameBuffers();
  SetDataDirectory(FuzzScratch());
  WriteFuzzFile("coltab.dat", data, size);
  GfxInit();
  if (ColourTable == nullptr) return 0;
  // The mirrored rows are the first rows turned round, whatever the file held.
  for (int k = 0; k < 128; ++k)
    for (int c = 0; c < 256; c += 51)
      if (ColourTable[(256 + k) * 256 + c] != ColourTable[(127 - k) * 256 + c]) __builtin_trap();
  const uint8_t weight = size > 0 ? data[size - 1] : 64;
  const RgbColour colour{255, 128, 3};
  DrawLineBlend(-20, 5, 820, 590, &colour, weight);
  std::vector<uint32_t> words(16 * 8, 0x00FF8040u);
  Image texture{2, 16, 8, reinterpret_cast<uint8_t*>(words.data()), nullptr, nullptr};
  TriangleVertex a{1, 10, 10, 0, 0}, b{1, 200, 40, 1, 0}, c{1, 40, 200, 0, 1};
  TexturedTriangle triangle{&a, &b, &c, &texture};
  DrawTexturedTriangle(&triangle, weight);
  return 0;
}
