#include "shell/scene_table.h"

#include "scenes/intro/intro.h"
#include "scenes/intro/intro_autopilot.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_autopilot.h"
#include "scenes/level2/level2.h"

namespace {
const SceneEntryPoints kScenes[3] = {
    {IntroLoad, IntroStart, IntroStop, IntroUpdate, IntroRender, IntroStep, IntroLogState, IntroAutoplay},
    {Level1Load, Level1Start, Level1Stop, Level1Update, Level1Render, Level1Step, Level1LogState, Level1Autoplay},
    {Level2Load, Level2Start, Level2Stop, Level2Update, Level2Render, Level2Step, Level2LogState, Level2Autoplay},
};
const SceneEntryPoints* gScenes = kScenes;
}  // namespace

const SceneEntryPoints* SceneFor(int32_t sceneId) {
  if (sceneId < 0 || sceneId > 2) return nullptr;
  return &gScenes[sceneId];
}

void SetSceneTable(const SceneEntryPoints* table) { gScenes = table != nullptr ? table : kScenes; }
