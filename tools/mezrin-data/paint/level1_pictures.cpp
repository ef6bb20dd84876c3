// Writes level 1's pictures into the pack: the world, its mask, the man, the
// machines, the foregrounds and the rocket.
#include "paint/level1_pictures.h"

#include "pack/pack_parts.h"

const std::vector<Level1PictureFile>& Level1PictureFiles() {
  // Built on the first call and kept until the program exits, so callers may hold the reference.
  // The painter field is a plain function pointer, so EscalatorBand, which needs a band number,
  // goes in through lambdas that capture nothing; one with a capture would not convert.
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

// Stops at the first picture that fails to save; nothing here removes those already written.
bool BuildLevel1Pictures(const std::string& packDir) {
  for (const Level1PictureFile& file : Level1PictureFiles()) {
    // file.file picks the description that goes with this painter's canvas. The canvas is a
    // temporary, freed before the next picture is painted.
    if (!paint::SaveColourPicture(packDir, kLevel1Files[file.file], file.painter())) return false;
  }
  return true;
}
