// libFuzzer target: any bytes as level 1's walk mask, loaded as the level
// loads it, then a short walk: the level starts, the autopilot steers the
// little man (with a few of the input's bytes as a visitor's pushes) and every
// pass updates, draws and steps the level over that mask. Whatever size or
// kind of picture the mask turns out to be, the man, the machines and the
// drawers stay inside it and the screen.
#include <cstddef>
#include <cstdint>

#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "fuzz_support.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_autopilot.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_state.h"

namespace {
constexpr int kPasses = 24;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietTrace();
  // The rest of the pack is missing: the level loads once with empty pictures.
  static const bool loaded = [] {
    AllocateFrameBuffers();
    SetDataDirectory(FuzzScratch());
    GfxInit();
    Level1Load();
    return true;
  }();
  (void)loaded;
  WriteFuzzFile(kLevel1Files[kLevel1WalkMask].name, data, size);
  ImageFree(&Level1Images.walkMask);
  LoadDataImage(kLevel1Files[kLevel1WalkMask], &Level1Images.walkMask);
  SeedRandom(7);
  FrameClock = 100000;
  Level1Start();
  for (int pass = 0; pass < kPasses; ++pass) {
    Level1Autoplay();
    if (size > 0 && pass % 3 == 0) {
      PlayerPosition.x = data[pass % size];
      PlayerPosition.y = data[(pass * 7) % size];
    }
    FrameClock += 10;
    Level1Update(10);
    Level1Render();
    Level1Step();
  }
  Level1Stop();
  return 0;
}
