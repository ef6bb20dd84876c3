// Writes level 1's pictures into the pack: the world, its mask, the man, the
// machines, the foregrounds and the rocket.
#include "paint/level1_pictures.h"

#include <cstdio>

#include "gfxlib/image_writers.h"
#include "pack/pack_parts.h"
#include "pack/pack_writer.h"

bool SaveCanvas(const std::string& path, const Canvas& canvas) {
  Image image;
  image.format = 2;
  image.width = canvas.width;
  image.height = canvas.height;
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(canvas.words.data()));
  if (WriteTga(path, image, kTgaTrueColour24)) return true;
  std::fprintf(stderr, "mezrin-data: cannot write %s\n", path.c_str());
  return false;
}

const std::vector<Level1PictureFile>& Level1PictureFiles() {
  static const std::vector<Level1PictureFile> files = {
      {kLevel1Static, Level1Picture},
      {kLevel1WalkMask, Level1WalkMask},
      {kLevel1Escalator1, [] { return EscalatorBand(0); }},
      {kLevel1Escalator2, [] { return EscalatorBand(1); }},
      {kLevel1Escalator3, [] { return EscalatorBand(2); }},
      {kLevel1ArmElbow, ArmElbow},
      {kLevel1ArmKnob, ArmKnob},
      {kLevel1ArmHook, ArmHook},
      {kLevel1TreeFore, TreeForeground},
      {kLevel1WindowFore, WindowForeground},
      {kLevel1RocketBody, RocketBody},
      {kLevel1RocketTop, RocketTop},
      {kLevel1RocketFire, RocketFireStrip},
      {kLevel1Elevator, ElevatorStrip},
      {kLevel1Switch1, SwitchStrip},
      {kLevel1Rope, RopeStrip},
      {kLevel1Hatch, HatchStrip},
      {kLevel1Switch2, Switch2Strip},
      {kLevel1Key, KeyStrip},
      {kLevel1Scrap, ScrapStrip},
      {kLevel1ArmSteps, ArmStepsStrip},
      {kLevel1Apple, AppleStrip},
      {kLevel1ManWalk, ManWalkStrip},
      {kLevel1ManStand, ManStandStrip},
      {kLevel1ManClimb, ManClimbStrip},
  };
  return files;
}

bool BuildLevel1Pictures(const std::string& packDir) {
  for (const Level1PictureFile& file : Level1PictureFiles()) {
    const std::string path = PreparePackFile(packDir, kLevel1Files[file.file].name);
    if (path.empty() || !SaveCanvas(path, file.paint())) return false;
  }
  return true;
}
