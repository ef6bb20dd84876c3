// The pack's 41 sounds in the game's id order, with the length and looping of
// each, and how each is made.
#pragma once

#include <string>

#include "sound/synth.h"

struct PackSound {
  int id;
  const char* name;
  const char* folder;  // under sfx/: "intro", "l1" or "l2"
  bool looping;        // the game loops it; it must join itself without a click
  double seconds;      // length of the one-shot, or of one loop
  void (*paint)(SoundCanvas*);
};

constexpr int kPackSoundCount = 41;
// Every sound peaks at this share of full scale, leaving head room for the
// encoder's overshoot.
constexpr double kPackSoundPeak = 0.7;

// kPackSoundCount entries; entry i has id i.
const PackSound* PackSoundTable();
// The frames the sound is made of, which the pack's file decodes to exactly.
int PackSoundFrames(const PackSound& entry);
// "sfx/l1/walk.mp3": below the pack directory.
std::string PackSoundFile(const PackSound& entry);
// The finished samples: painted, one loop cut out for a looping sound, edges
// faded for a one-shot, brought to kPackSoundPeak.
Samples RenderPackSound(const PackSound& entry);
