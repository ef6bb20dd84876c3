/*
 * Ties each scene id to a row of entry points and data files, so that the shell runs scenes by
 * number. Look-ups go through gScenes, which SetSceneTable can point at another table.
 */
#include "shell/scene_table.h"

#include <iterator>

#include "core/control_block.h"
#include "scenes/intro/intro.h"
#include "scenes/intro/intro_autopilot.h"
#include "scenes/intro/intro_files.h"
#include "scenes/level1/level1.h"
#include "scenes/level1/level1_autopilot.h"
#include "scenes/level1/level1_files.h"
#include "scenes/level2/level2.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_steering.h"
#include "shell/shell_options.h"

namespace {
// SceneFor uses the id as the index, so rows must stand in SceneId order. The level rows leave
// RenderInto out, which makes it null.
const SceneEntryPoints kScenes[] = {
    {"intro", kIntroFiles, std::size(kIntroFiles), IntroLoad, IntroStart, IntroStop, IntroUpdate, IntroRender,
     IntroStep, IntroLogState, IntroAutoplay, IntroRenderInto},
    {"level 1", kLevel1Files, std::size(kLevel1Files), Level1Load, Level1Start, Level1Stop, Level1Update, Level1Render,
     Level1Step, Level1LogState, Level1Autoplay},
    {"level 2", kLevel2Files, std::size(kLevel2Files), Level2Load, Level2Start, Level2Stop, Level2Update, Level2Render,
     Level2Step, Level2LogState, Level2Autoplay},
};
// Checks the number of rows only; two rows swapped would still compile.
static_assert(std::size(kScenes) == kSceneCount, "one entry per SceneId");
const SceneEntryPoints* gScenes = kScenes;
}  // namespace

const SceneEntryPoints* SceneFor(int32_t sceneId) {
  if (sceneId < 0 || sceneId >= kSceneCount) return nullptr;
  return &gScenes[sceneId];
}

// Keeps the pointer without copying, so a replacement needs kSceneCount rows and must outlive its
// use.
void SetSceneTable(const SceneEntryPoints* table) { gScenes = table != nullptr ? table : kScenes; }

void HandSettingsToScenes(const ShellOptions& options) { SetSteeringStyle(options.steering); }
