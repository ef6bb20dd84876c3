// One intro frame, during the fade-in and while running, beside the plain
// memcpy of the frame that is its floor, and the effects one by one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "core/random.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "scenes/intro/intro.h"
#include "scenes/intro/intro_effects.h"
#include "scenes/intro/intro_state.h"

namespace {

struct IntroPictureSet {
  std::vector<uint8_t> table;
  std::vector<uint8_t> mask;

  IntroPictureSet() {
    AllocateFrameBuffers();
    table.resize(kColourTableRows * 256);
    // The game's own table: its blend rows give c * w / 127 rounded.
    for (size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<uint8_t>(RoundedWeight(static_cast<int>(i & 0xFF), static_cast<int>((i >> 8) % 128)));
    ColourTable = table.data();
    CheckColourTableRounding();
    Image* words[] = {&IntroImages.introPicture, &IntroImages.starColours, &IntroImages.startPicture};
    for (Image* image : words) {
      ImageCreate(image, kScreenWidth, kScreenHeight);
      for (int i = 0; i < kScreenPixels; ++i)
        ImageWords(*image)[i] = (i % 3 == 0) ? 0 : (static_cast<uint32_t>(i) * 2654435761u) & 0xFFFFFF;
    }
    ImageCreate(&IntroImages.scrollStrip, 1802, 20);
    mask.resize(kScreenPixels);
    for (int i = 0; i < kScreenPixels; ++i) mask[i] = static_cast<uint8_t>(i * 977u >> 4);
    IntroImages.revealMask.format = kImageBytes;
    IntroImages.revealMask.width = kScreenWidth;
    IntroImages.revealMask.height = kScreenHeight;
    IntroImages.revealMask.pixels = mask.data();
    SeedRandom(1);
  }
};

IntroPictureSet& Pictures() {
  static IntroPictureSet set;
  return set;
}

void BM_FrameMemcpy(benchmark::State& state) {
  Pictures();
  // Written first: a buffer never written reads the shared zero page.
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = static_cast<uint32_t>(i) * 2654435761u;
  std::memset(SnapshotBuffer, 1, kScreenPixels * sizeof(uint32_t));
  for (auto _ : state) {
    std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_IntroFrame(benchmark::State& state) {
  Pictures();
  IntroStart();
  if (state.range(0) == 1) IntroUpdate(4000);
  for (auto _ : state) {
    FrameClock += 10;
    IntroRender();
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) == 1 ? "running" : "fading in");
}
BENCHMARK(BM_IntroFrame)->Arg(0)->Arg(1);

// The frame as the shell shows it: drawn and put on a surface of the screen's
// size, each stretch of rows copied while it is still in the cache.
void BM_IntroFrameShown(benchmark::State& state) {
  Pictures();
  IntroStart();
  if (state.range(0) == 1) IntroUpdate(4000);
  std::vector<uint32_t> surface(kScreenPixels, 1u);
  for (auto _ : state) {
    FrameClock += 10;
    IntroRenderInto(reinterpret_cast<uint8_t*>(surface.data()), kScreenWidth * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) == 1 ? "running" : "fading in");
}
BENCHMARK(BM_IntroFrameShown)->Arg(0)->Arg(1);

void BM_TitleAndTrails(benchmark::State& state) {
  Pictures();
  for (auto _ : state) {
    TitleAndTrails();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TitleAndTrails);

// Arg 0: the game's own table, worked out; 1: the same rows in a table not
// known to be the game's, looked up as any other pack's.
void BM_BandBlendWholeScreen(benchmark::State& state) {
  IntroPictureSet& set = Pictures();
  std::vector<uint8_t> copy(set.table);
  if (state.range(0) == 1) ColourTable = copy.data();
  for (auto _ : state) {
    BandBlend(200, 0, kScreenHeight - 1);
    benchmark::ClobberMemory();
  }
  ColourTable = set.table.data();
  state.SetLabel(state.range(0) == 1 ? "table" : "worked out");
}
BENCHMARK(BM_BandBlendWholeScreen)->Arg(0)->Arg(1);

// Arg 0: the set's smooth mask; 1: a mask of pure noise, where no branch
// predictor can guess which pixels are still hidden.
void BM_MaskReveal(benchmark::State& state) {
  Pictures();
  std::vector<uint8_t> noise(kScreenPixels);
  for (int i = 0; i < kScreenPixels; ++i)
    noise[i] = static_cast<uint8_t>((static_cast<uint32_t>(i) * 2654435761u) >> 24);
  uint8_t* smooth = IntroImages.revealMask.pixels;
  if (state.range(0) == 1) IntroImages.revealMask.pixels = noise.data();
  for (auto _ : state) {
    MaskReveal(100);
    benchmark::ClobberMemory();
  }
  IntroImages.revealMask.pixels = smooth;
  state.SetLabel(state.range(0) == 1 ? "noise mask" : "smooth mask");
}
BENCHMARK(BM_MaskReveal)->Arg(0)->Arg(1);

void BM_Warp(benchmark::State& state) {
  Pictures();
  std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
  // The widest band at the strongest pinch the pulse gives.
  for (auto _ : state) {
    Warp(125, WarpBandTable[1].firstRow, WarpBandTable[1].lastRow, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Warp);

void BM_DrawStars(benchmark::State& state) {
  Pictures();
  for (auto _ : state) {
    FrameClock += 10;
    DrawStars();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawStars);

}  // namespace

BENCHMARK_MAIN();
