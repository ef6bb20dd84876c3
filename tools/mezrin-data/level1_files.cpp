// Writes level 1's pictures into the pack: the world, its mask, the man, the
// machines, the foregrounds and the rocket.
#include <cstdio>

#include "gfxlib/image_writers.h"
#include "level1_pictures.h"
#include "pack_files.h"
#include "pack_parts.h"

// Lends the canvas's pixels to an Image without copying them; the canvas keeps ownership, so
// nothing is freed here. The cast is there because Image holds a pointer to non-const bytes.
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

// Built on the first call and kept until the program ends, so the reference stays valid. The
// entries hold functions, not pictures: nothing is painted until paint() is called. The escalators
// need lambdas because EscalatorBand takes the band's index.
const std::vector<Level1PictureFile>& Level1PictureFiles() {
  static const std::vector<Level1PictureFile> files = {
      {"level1/static.tga", Level1Picture},
      {"level1/walkmask.tga", Level1WalkMask},
      {"level1/escalator1.tga", [] { return EscalatorBand(0); }},
      {"level1/escalator2.tga", [] { return EscalatorBand(1); }},
      {"level1/escalator3.tga", [] { return EscalatorBand(2); }},
      {"level1/arm_level.tga", ArmElbow},
      {"level1/arm_knob.tga", ArmKnob},
      {"level1/arm_hook.tga", ArmHook},
      {"level1/treefore.tga", TreeForeground},
      {"level1/oknofore.tga", WindowForeground},
      {"level1/raketka.tga", RocketBody},
      {"level1/raketka_top.tga", RocketTop},
      {"level1/raketka_fire.tga", RocketFireStrip},
      {"level1/elevator.tga", ElevatorStrip},
      {"level1/switch.tga", SwitchStrip},
      {"level1/lano.tga", RopeStrip},
      {"level1/poklop.tga", HatchStrip},
      {"level1/switch2.tga", Switch2Strip},
      {"level1/key.tga", KeyStrip},
      {"level1/srot.tga", ScrapStrip},
      {"level1/arm_steps.tga", ArmStepsStrip},
      {"level1/apple.tga", AppleStrip},
      {"level1/panac_walk.tga", ManWalkStrip},
      {"level1/panac_stand.tga", ManStandStrip},
      {"level1/panac_climb.tga", ManClimbStrip},
  };
  return files;
}

// Paints and saves one picture at a time, so each canvas is released before the next is painted.
// The first failure ends the loop, and pictures already written stay in the folder.
bool BuildLevel1Pictures(const std::string& packDir) {
  for (const Level1PictureFile& file : Level1PictureFiles()) {
    const std::string path = PreparePackFile(packDir, file.name);
    if (path.empty() || !SaveCanvas(path, file.paint())) return false;
  }
  return true;
}
