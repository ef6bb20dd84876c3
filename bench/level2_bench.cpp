// Level 2's frames beside the memcpy of one written frame, the yardstick of
// every frame cost: flight, a hit, the open gate and the fly-in, each pass on
// its own, and the sky passes the plain way for comparison.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "core/render_threads.h"
#include "gfxlib/colour_table.h"
#include "level2_sky_reference.h"
#include "scenes/level2/level2.h"
#include "scenes/level2/level2_background.h"
#include "scenes/level2/level2_gate.h"
#include "scenes/level2/level2_rocks.h"
#include "scenes/level2/level2_ship.h"
#include "scenes/level2/level2_state.h"

namespace {

// The level with the generated data pack, started and flown for a few
// seconds so that rocks are on the screen and the frame holds a sky.
void Setup() {
  static bool done = [] {
    AllocateFrameBuffers();
    SetDataDirectory(MEZRIN_BINARY_DIR "/data");
    GfxInit();
    Level2Load();
    SeedRandom(7);
    Level2Start();
    for (int n = 0; n < 300; ++n) {
      Level2Update(10);
      Level2Render();
    }
    return true;
  }();
  (void)done;
}

struct Saved {
  Level2State state = Level2;
  uint32_t seed = RandomState();
  ~Saved() {
    Level2 = state;
    SeedRandom(seed);
  }
};

// Flight, a hit, the open gate, the fly-in near its end.
enum Phase { kFlight, kHit, kOpenGate, kFlyIn };

void EnterPhase(Phase phase) {
  Level2.hit = phase == kHit;
  Level2.hitTimer = phase == kHit ? 400 : 0;
  Level2.shieldOn = false;
  if (phase == kFlight || phase == kHit) return;
  for (GatePiece& piece : Level2.pieces) {
    piece.collected = true;
    piece.scale = 8.0f;
  }
  Level2.gateComplete = true;
  Level2.gateSpread = 0.0f;
  Level2.gateAngle = 1.0f;
  Level2.gateZoom = phase == kFlyIn ? 11.5f : 1.0f;
}

void BM_FrameMemcpy(benchmark::State& state) {
  Setup();
  // Both frames written: a page never written reads (or first faults in) the zero page.
  std::memset(SnapshotBuffer, 1, kScreenPixels * sizeof(uint32_t));
  for (auto _ : state) {
    std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_Level2Frame(benchmark::State& state) {
  Setup();
  Saved saved;
  EnterPhase(static_cast<Phase>(state.range(0)));
  for (auto _ : state) {
    Level2Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Level2Frame)->Arg(kFlight)->Arg(kHit)->Arg(kOpenGate)->Arg(kFlyIn)->ArgNames({"phase"});

// The same frames with the heavy passes in bands on the render threads; wall
// time, since the main thread's CPU time leaves the workers' share out.
void BM_Level2FrameThreads(benchmark::State& state) {
  Setup();
  Saved saved;
  EnterPhase(static_cast<Phase>(state.range(0)));
  StartRenderThreads(static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    Level2Render();
    benchmark::ClobberMemory();
  }
  StopRenderThreads();
}
BENCHMARK(BM_Level2FrameThreads)
    ->ArgsProduct({{kFlight, kOpenGate, kFlyIn}, {2, 4}})
    ->ArgNames({"phase", "threads"})
    ->UseRealTime();

template <void (*Pass)()>
void BM_Pass(benchmark::State& state) {
  Setup();
  Saved saved;
  EnterPhase(static_cast<Phase>(state.range(0)));
  for (auto _ : state) {
    Pass();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pass<DrawSpaceBackground>)->Arg(kFlight)->Name("BM_SkyDraw");
BENCHMARK(BM_Pass<PlainDrawSpaceBackground>)->Arg(kFlight)->Name("BM_SkyDrawPlain");
BENCHMARK(BM_Pass<BlendSpaceBackground>)->Arg(kOpenGate)->Name("BM_SkyBlend");
BENCHMARK(BM_Pass<PlainBlendSpaceBackground>)->Arg(kOpenGate)->Name("BM_SkyBlendPlain");
BENCHMARK(BM_Pass<SmearFrame>)->Arg(kOpenGate)->Name("BM_Smear");
BENCHMARK(BM_Pass<PlainSmearFrame>)->Arg(kOpenGate)->Name("BM_SmearPlain");
BENCHMARK(BM_Pass<DrawRocks>)->Arg(kFlight)->Name("BM_Rocks");
BENCHMARK(BM_Pass<DrawArcs>)->Arg(kFlight)->Name("BM_Arcs");
BENCHMARK(BM_Pass<DrawShip>)->Arg(kFlight)->Name("BM_Ship");
BENCHMARK(BM_Pass<DrawGate>)->Arg(kOpenGate)->Name("BM_GateOpen");
BENCHMARK(BM_Pass<DrawGate>)->Arg(kFlyIn)->Name("BM_GateFlyIn");

}  // namespace

BENCHMARK_MAIN();
