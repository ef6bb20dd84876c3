// One level-1 frame (update, drawing and the man's step, as the shell runs
// them) beside memcpy of one written frame, in the same run. The sound cues
// go to the local sound bank here; what sending them to the sound computer
// costs is level1_cues_bench's.
//
// Arg 0: pictures made here at the pack's sizes (the same figures with any
// pack); arg 1: the generated data pack next to the build, where it has level 1.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "audio/local_cues.h"
#include "core/control_block.h"
#include "core/data_path.h"
#include "core/random.h"
#include "gfxlib/image_files.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level1/level1_scope.h"
#include "scenes/level1/level1_state.h"

namespace {

// Sizes for the pictures the description only bounds from below, about as
// large as the level's own.
struct MadeSize {
  Level1File file;
  int32_t width, height;
};
constexpr MadeSize kMadeSizes[] = {
    {kLevel1ArmElbow, 24, 24},    {kLevel1ArmKnob, 20, 20},      {kLevel1ArmHook, 40, 48},
    {kLevel1TreeFore, 320, 224},  {kLevel1WindowFore, 220, 200}, {kLevel1RocketBody, 300, 420},
    {kLevel1RocketTop, 110, 90},  {kLevel1Escalator1, 629, 7},   {kLevel1Escalator2, 968, 22},
    {kLevel1Escalator3, 664, 12}, {kLevel1Screen1, 720, 560},    {kLevel1Screen2, 720, 560},
    {kLevel1Screen3, 720, 560},   {kLevel1Screen4, 720, 560},    {kLevel1Screen5, 720, 560},
};

void MadeSizeOf(Level1File file, int32_t* width, int32_t* height) {
  *width = kLevel1Files[file].width;
  *height = kLevel1Files[file].height;
  for (const MadeSize& m : kMadeSizes)
    if (m.file == file) {
      *width = m.width;
      *height = m.height;
    }
}

// A busy picture: no two neighbours alike, a black key pixel now and then.
void Paint(Image* image, uint32_t seed) {
  uint32_t* words = ImageWords(*image);
  for (int32_t i = 0; i < image->width * image->height; ++i)
    words[i] = (i % 7 == 0) ? 0 : ((static_cast<uint32_t>(i) + seed) * 2654435761u) & 0xFFFFFF;
}

void MakePicture(Level1File file, Image* image) {
  int32_t width = 0, height = 0;
  MadeSizeOf(file, &width, &height);
  ImageCreate(image, width, height);
  Paint(image, static_cast<uint32_t>(file) * 7919u);
}

// A walk mask of floors every 120 rows with ladders, walls at the sides.
void MakeWalkMask(Image* mask) {
  ImageCreate(mask, kLevel1WorldWidth, kLevel1WorldHeight);
  uint32_t* words = ImageWords(*mask);
  for (int32_t y = 0; y < mask->height; ++y)
    for (int32_t x = 0; x < mask->width; ++x) {
      uint32_t word = 0;
      if (y % 120 >= 100) word = 0xFFFFFF;
      if (x % 400 >= 380 && x % 400 < 396) word = 0xFF0000;
      if (x < 8 || x >= mask->width - 8) word = 0xFFFFFF;
      words[y * mask->width + x] = word;
    }
}

void MakeSprite(SceneSprite* sprite, Level1File file) {
  const DataFile& f = kLevel1Files[file];
  ImageCreate(&sprite->image, f.width, f.height);
  Paint(&sprite->image, static_cast<uint32_t>(file) * 104729u);
  sprite->frameWidth = f.frameWidth;
  sprite->frameHeight = f.frameHeight;
  sprite->frameCount = f.frameCount;
  sprite->hasMask = f.maskFrame ? 1 : 0;
}

void MakeLevel() {
  Level1Pictures& p = Level1Images;
  MakePicture(kLevel1Static, &p.levelImage);
  MakeWalkMask(&p.walkMask);
  for (int i = 0; i < kEscalatorCount; ++i)
    MakePicture(static_cast<Level1File>(kLevel1Escalator1 + i), &p.escalators[i]);
  MakePicture(kLevel1ArmElbow, &p.armElbow);
  MakePicture(kLevel1ArmKnob, &p.armKnob);
  MakePicture(kLevel1ArmHook, &p.armHook);
  MakePicture(kLevel1TreeFore, &p.treeFore);
  MakePicture(kLevel1WindowFore, &p.windowFore);
  MakePicture(kLevel1RocketBody, &p.rocketBody);
  MakePicture(kLevel1RocketTop, &p.rocketTop);
  MakePicture(kLevel1RocketFire, &p.rocketFire);
  for (int i = 0; i < kScreenPictureCount; ++i)
    MakePicture(static_cast<Level1File>(kLevel1Screen1 + i), &p.screenPictures[i]);
  MakePicture(kLevel1ScreenNoise, &p.screenNoise);
  ImageCreate(&p.scope, kScopeWidth, kScopeHeight);
  Level1State& s = Level1;
  const struct {
    SceneSprite* sprite;
    Level1File file;
  } sprites[] = {{&s.elevator1, kLevel1Elevator},
                 {&s.elevator2, kLevel1Elevator},
                 {&s.switch1, kLevel1Switch1},
                 {&s.rope, kLevel1Rope},
                 {&s.hatch, kLevel1Hatch},
                 {&s.switch2, kLevel1Switch2},
                 {&s.key, kLevel1Key},
                 {&s.scrap, kLevel1Scrap},
                 {&s.armSteps, kLevel1ArmSteps},
                 {&s.apple, kLevel1Apple},
                 {&s.manWalk, kLevel1ManWalk},
                 {&s.manStand, kLevel1ManStand},
                 {&s.manClimb, kLevel1ManClimb}};
  for (const auto& entry : sprites) MakeSprite(entry.sprite, entry.file);
}

bool PackHasLevel1(const std::string& dir) {
  struct stat st;
  return stat((dir + "/level1/static.tga").c_str(), &st) == 0;
}

// The level as a player meets it: started, the man walking to and fro in
// the middle of the view, the scope's trail a few thousand points long.
bool StartLevel(int source) {
  static int loaded = -1;
  AllocateFrameBuffers();
  if (loaded != source) {
    if (source == 0) {
      MakeLevel();
    } else {
      const std::string pack = std::string(MEZRIN_BINARY_DIR) + "/data";
      if (!PackHasLevel1(pack)) return false;
      SetDataDirectory(pack);
      Level1Load();
    }
    loaded = source;
  }
  Control = ControlBlock{};
  SetCueSink(&LocalCueSink());
  SeedRandom(1);
  FrameClock = 1000;
  Level1Start();
  Level1.camX = 600;
  Level1.camY = 500;
  Level1.manWalk.x = 380;
  Level1.manWalk.y = 200;
  for (int i = 0; i < 4000; ++i) {
    Level1.trail[i] = {(i * 37) % 2048, (i * 53) % 1500};
  }
  Level1.trailCount = 4000;
  return true;
}

void SteerToAndFro(int frame) {
  PlayerPosition.x = (frame / 120) % 2 == 0 ? 255.0f : 0.0f;
  PlayerPosition.y = 128.0f;
  PlayerCentre = CentrePoint{};
}

void BM_FrameMemcpy(benchmark::State& state) {
  AllocateFrameBuffers();
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = static_cast<uint32_t>(i) * 2654435761u;
  // Both frames written: a page never written reads (or first faults in) the zero page.
  std::memset(SnapshotBuffer, 1, kScreenPixels * sizeof(uint32_t));
  for (auto _ : state) {
    std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_Level1Frame(benchmark::State& state) {
  if (!StartLevel(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the data pack has no level 1");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    SteerToAndFro(frame++);
    FrameClock += 10;
    Level1Update(10);
    Level1Render();
    Level1Step();
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) == 0 ? "pictures made here" : "the data pack");
}
BENCHMARK(BM_Level1Frame)->Arg(0)->Arg(1);

void BM_Level1Render(benchmark::State& state) {
  StartLevel(0);
  for (auto _ : state) {
    FrameClock += 10;
    Level1Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Level1Render);

// The heaviest frame of the level: after the arm-off the scope replays a
// full trail of 50,000 points (16,667 plotted, each with its two cues).
// Arg 0: the whole drawing; 1: the scope alone.
void BM_Level1Replay(benchmark::State& state) {
  StartLevel(0);
  for (int i = 0; i < kTrailCapacity; ++i) Level1.trail[i] = {(i * 37) % 2048, (i * 53) % 1500};
  Level1.trailCount = kTrailCapacity;
  Level1.armOff = 1;
  for (auto _ : state) {
    FrameClock += 10;
    if (state.range(0) == 0)
      Level1Render();
    else
      DrawScope();
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) == 0 ? "frame" : "scope");
}
BENCHMARK(BM_Level1Replay)->Arg(0)->Arg(1);

void BM_Level1UpdateAndStep(benchmark::State& state) {
  StartLevel(0);
  int frame = 0;
  for (auto _ : state) {
    SteerToAndFro(frame++);
    FrameClock += 10;
    Level1Update(10);
    Level1Step();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Level1UpdateAndStep);

}  // namespace

BENCHMARK_MAIN();
