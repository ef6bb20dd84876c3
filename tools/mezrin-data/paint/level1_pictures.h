// Level 1's pictures, for the pack builder, the map and the tests. Each
// function paints one file of the scene; sprite strips hold their frames one
// above the other and, where the sprite has one, the mask frame last.
#pragma once

#include <string>
#include <vector>

#include "paint/level1_paint.h"
#include "scenes/level1/level1_files.h"

Canvas Level1Picture();   // "level1/static.tga", the whole world
Canvas Level1WalkMask();  // "level1/walkmask.tga": white solid, red ladder, black free

// The man: the strips for walking, standing and climbing.
Canvas ManWalkStrip();
Canvas ManStandStrip();
Canvas ManClimbStrip();

// Machines, foregrounds and the rocket.
Canvas ElevatorStrip();
Canvas SwitchStrip();
Canvas Switch2Strip();
Canvas RopeStrip();
Canvas HatchStrip();
Canvas KeyStrip();
Canvas ScrapStrip();
Canvas ArmStepsStrip();
Canvas AppleStrip();
Canvas EscalatorBand(int band);  // 0..2
Canvas ArmElbow();
Canvas ArmKnob();
Canvas ArmHook();
Canvas TreeForeground();
Canvas WindowForeground();
Canvas RocketBody();
Canvas RocketTop();
Canvas RocketFireStrip();

struct Level1PictureFile {
  Level1File file;  // its description in the scene's file table
  Canvas (*paint)();
};
// Every level-1 file this generator paints (all but the screens' pictures),
// in the scene's loading order.
const std::vector<Level1PictureFile>& Level1PictureFiles();
