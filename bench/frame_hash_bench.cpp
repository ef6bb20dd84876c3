// The frame hash of the state log beside a memcpy of the same frame, which is
// the floor of anything that reads the whole frame once.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/control_block.h"
#include "core/frame_hash.h"
#include "core/random.h"

namespace {

// Written memory: a never-written buffer reads the zero page and looks twice as fast.
void FillFrames() {
  static bool filled = false;
  if (filled) return;
  AllocateFrameBuffers();
  SeedRandom(1);
  for (int i = 0; i < kScreenPixels; ++i) {
    FrameBuffer[i] = static_cast<uint32_t>(NextRandom()) << 9 ^ static_cast<uint32_t>(NextRandom());
    SnapshotBuffer[i] = FrameBuffer[i] ^ 1;
  }
  filled = true;
}

void BM_FrameMemcpy(benchmark::State& state) {
  FillFrames();
  for (auto _ : state) {
    std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_FrameHash(benchmark::State& state) {
  FillFrames();
  for (auto _ : state) benchmark::DoNotOptimize(HashFrameBuffer());
}
BENCHMARK(BM_FrameHash);

void BM_FrameHashKernel(benchmark::State& state) {
  FillFrames();
  auto kernel = static_cast<HashKernel>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(HashBytesUsing(kernel, FrameBuffer, kScreenPixels * sizeof(uint32_t)));
  state.SetLabel(kernel == HashKernel::kAvx2 ? "avx2" : kernel == HashKernel::kSse2 ? "sse2" : "portable");
}
BENCHMARK(BM_FrameHashKernel)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
