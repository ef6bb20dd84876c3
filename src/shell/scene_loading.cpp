/*
 * Loads the scenes either all on the calling thread, or the first one there and the others on a
 * background thread. The loader's messages wait in gLoaderLines until the main thread has joined
 * it and tells them. The thread has to be joined before the program ends, since destroying a
 * joinable std::thread terminates the process.
 */
#include "shell/scene_loading.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/sound_bank.h"
#include "core/control_block.h"
#include "core/held_lines.h"
#include "core/trace.h"
#include "shell/scene_table.h"

namespace {

// Set while the program's statics are made, as close to its start as the program sees.
const std::chrono::steady_clock::time_point gProgramStart = std::chrono::steady_clock::now();

bool gBehind = false;
int32_t gFirst = -1;
std::thread gLoader;
std::atomic<bool> gLoaderDone{false};
// What the scenes' loads said, told when the main thread takes them in.
std::vector<HeldLine> gLoaderLines;

void LoadTheOthers() {
  HeldLines held;
  for (int32_t id = 0; id < kSceneCount; ++id)
    if (id != gFirst) SceneFor(id)->Load();
  gLoaderLines = held.Take();
  gLoaderDone.store(true, std::memory_order_release);
}

void JoinLoader() {
  if (!gLoader.joinable()) return;
  gLoader.join();
  TellHeldLines(gLoaderLines);
  gLoaderLines.clear();
}

}  // namespace

void SetLoadingBehind(bool behind) { gBehind = behind; }

bool LoadingBehind() { return gBehind; }

void LoadScenes(int32_t first) {
  // An earlier loader is joined first: assigning to a std::thread that is still joinable would
  // terminate the program.
  FinishLoading();
  if (!gBehind) {
    SoundInit();
    for (int32_t id = 0; id < kSceneCount; ++id) SceneFor(id)->Load();
    gFirst = -1;
    return;
  }
  StartSoundLoading();
  gFirst = first >= 0 && first < kSceneCount ? first : 0;
  SceneFor(gFirst)->Load();
  gLoaderDone.store(false);
  gLoader = std::thread(LoadTheOthers);
}

void WaitForSceneLoad(int32_t scene) {
  // One loader handles all the other scenes, so needing one of them waits for the rest too.
  if (scene != gFirst) JoinLoader();
}

void TakeFinishedLoading() {
  TakeDecodedSounds();
  // Testing the flag first keeps this call from blocking in the join while scenes are still
  // loading.
  if (gLoader.joinable() && gLoaderDone.load(std::memory_order_acquire)) JoinLoader();
}

void FinishLoading() {
  JoinLoader();
  FinishSoundLoading();
}

void NoteFirstFrame() {
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gProgramStart).count();
  TraceLog("start-up: the first frame was shown %.1f ms after the program started", ms);
}
