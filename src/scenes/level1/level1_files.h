// Every file level 1 reads, in loading order: the world, its foregrounds and
// screens, then the sprite strips. Strips hold their frames one above the
// other; a strip with a mask frame has it below the drawn frames.
#pragma once

#include <cstddef>

#include "core/data_files.h"

enum Level1File : int32_t {
  kLevel1Static,
  kLevel1WalkMask,
  kLevel1Escalator1,
  kLevel1Escalator2,
  kLevel1Escalator3,
  kLevel1ArmElbow,
  kLevel1ArmKnob,
  kLevel1ArmHook,
  kLevel1TreeFore,
  kLevel1WindowFore,
  kLevel1RocketBody,
  kLevel1RocketTop,
  kLevel1RocketFire,
  kLevel1Screen1,
  kLevel1Screen2,
  kLevel1Screen3,
  kLevel1Screen4,
  kLevel1Screen5,
  kLevel1ScreenNoise,
  kLevel1Elevator,
  kLevel1Switch1,
  kLevel1Rope,
  kLevel1Hatch,
  kLevel1Switch2,
  kLevel1Key,
  kLevel1Scrap,
  kLevel1ArmSteps,
  kLevel1Apple,
  kLevel1ManWalk,
  kLevel1ManStand,
  kLevel1ManClimb,
  kLevel1FileCount
};

// The world: the machines stand at fixed world positions, the hatch closes
// flush with the right edge and the camera starts at the bottom.
constexpr int32_t kLevel1WorldWidth = 2048;
constexpr int32_t kLevel1WorldHeight = 1536;

namespace level1_files {
constexpr DataKind C = DataKind::kTgaColour;
// A sprite strip of `frames` drawn frames, and one more when it has a mask.
constexpr DataFile Strip(const char* name, int32_t w, int32_t h, int32_t frames, bool mask) {
  return {name, C, w, h * (frames + (mask ? 1 : 0)), true, w, h, frames, mask};
}
constexpr DataFile Picture(const char* name, int32_t w, int32_t h, bool exact) {
  return {name, C, w, h, exact, 0, 0, 1, false};
}
}  // namespace level1_files

inline constexpr DataFile kLevel1Files[] = {
    level1_files::Picture("level1/static.tga", kLevel1WorldWidth, kLevel1WorldHeight, true),
    level1_files::Picture("level1/walkmask.tga", kLevel1WorldWidth, kLevel1WorldHeight, true),
    // The bands are drawn 614 wide from a source x that runs up to 15, 354
    // and 50 before it jumps back.
    level1_files::Picture("level1/escalator1.tga", 629, 1, false),
    level1_files::Picture("level1/escalator2.tga", 968, 1, false),
    level1_files::Picture("level1/escalator3.tga", 664, 1, false),
    level1_files::Picture("level1/arm_level.tga", 1, 1, false),
    level1_files::Picture("level1/arm_knob.tga", 1, 1, false),
    level1_files::Picture("level1/arm_hook.tga", 1, 1, false),
    level1_files::Picture("level1/treefore.tga", 1, 1, false),
    level1_files::Picture("level1/oknofore.tga", 1, 1, false),
    level1_files::Picture("level1/raketka.tga", 1, 1, false),
    level1_files::Picture("level1/raketka_top.tga", 1, 1, false),
    level1_files::Strip("level1/raketka_fire.tga", 291, 170, 3, false),
    // A screen pans a 170 x 90 window over source x 110..699 and y 30..539.
    level1_files::Picture("level1/screen1.tga", 700, 540, false),
    level1_files::Picture("level1/screen2.tga", 700, 540, false),
    level1_files::Picture("level1/screen3.tga", 700, 540, false),
    level1_files::Picture("level1/screen4.tga", 700, 540, false),
    level1_files::Picture("level1/screen5.tga", 700, 540, false),
    // Static is read 90 rows from a random row 0..109.
    level1_files::Picture("level1/screen_noise.tga", 170, 199, false),
    level1_files::Strip("level1/elevator.tga", 114, 20, 2, true),
    level1_files::Strip("level1/switch.tga", 32, 32, 2, false),
    level1_files::Strip("level1/lano.tga", 3, 308, 1, true),
    level1_files::Strip("level1/poklop.tga", 51, 13, 1, true),
    level1_files::Strip("level1/switch2.tga", 22, 26, 2, false),
    level1_files::Strip("level1/key.tga", 34, 22, 2, false),
    level1_files::Strip("level1/srot.tga", 451, 756, 1, true),
    level1_files::Strip("level1/arm_steps.tga", 581, 217, 1, true),
    level1_files::Strip("level1/apple.tga", 17, 18, 1, false),
    level1_files::Strip("level1/panac_walk.tga", 36, 45, 8, false),
    level1_files::Strip("level1/panac_stand.tga", 33, 45, 3, false),
    level1_files::Strip("level1/panac_climb.tga", 21, 60, 4, false),
};
static_assert(sizeof kLevel1Files / sizeof kLevel1Files[0] == kLevel1FileCount);
