// Level 1's pictures, for the pack builder, the map and the tests. Each
// function paints one file of the scene; sprite strips hold their frames one
// above the other and, where the sprite has one, the mask frame last.
#pragma once

#include <string>
#include <vector>

#include "paint/paint_kit.h"
#include "scenes/level1/level1_files.h"

// Keyed sprites treat black as transparent: opaque art never writes 0.
inline uint32_t Opaque(uint32_t w) { return w == 0 ? 0x010101u : w; }
inline uint32_t Opaque(const paint::Rgb& c) { return Opaque(paint::ToWord(c)); }

// The mask colours must never appear in the level picture, where the game
// would not care but a reader of the picture would take them for mask.
inline uint32_t NotMaskColour(uint32_t w) {
  if (w == 0xFFFFFFu) return 0xFEFEFEu;
  if (w == 0xFF0000u) return 0xFE0202u;
  return w;
}

paint::Canvas Level1Picture();   // "level1/static.tga", the whole world
paint::Canvas Level1WalkMask();  // "level1/walkmask.tga": white solid, red ladder, black free

// The man: the strips for walking, standing and climbing.
paint::Canvas ManWalkStrip();
paint::Canvas ManStandStrip();
paint::Canvas ManClimbStrip();

// Machines, foregrounds and the rocket.
paint::Canvas ElevatorStrip();
paint::Canvas SwitchStrip();
paint::Canvas Switch2Strip();
paint::Canvas RopeStrip();
paint::Canvas HatchStrip();
paint::Canvas KeyStrip();
paint::Canvas ScrapStrip();
paint::Canvas ArmStepsStrip();
paint::Canvas AppleStrip();
paint::Canvas EscalatorBand(int band);  // 0..2
paint::Canvas ArmElbow();
paint::Canvas ArmKnob();
paint::Canvas ArmHook();
paint::Canvas TreeForeground();
paint::Canvas WindowForeground();
paint::Canvas RocketBody();
paint::Canvas RocketTop();
paint::Canvas RocketFireStrip();

struct Level1PictureFile {
  Level1File file;  // its description in the scene's file table
  paint::Canvas (*painter)();
};
// Every level-1 file this generator paints (all but the screens' pictures),
// in the scene's loading order.
const std::vector<Level1PictureFile>& Level1PictureFiles();
