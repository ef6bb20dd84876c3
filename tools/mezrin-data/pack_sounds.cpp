/*
 * Holds the table of the pack's sounds and renders an entry to samples. The table gives each
 * sound's file name, length, looping flag and paint function; rendering sizes a canvas from these,
 * lets the function fill it, then cuts, fades and levels the result.
 */
#include "pack_sounds.h"

#include "sound_recipes.h"

namespace {

// The leading number equals the entry's position, so keep both in step when adding a row. A row
// too few would still compile and leave a last entry with null name and paint pointers.
const PackSound kSounds[kPackSoundCount] = {
    {0, "electricity", "l2", true, 1.0, PaintElectricity},
    {1, "bang", "l2", false, 0.45, PaintBang},
    {2, "shield", "l2", true, 2.0, PaintShield},
    {3, "gotgate", "l2", false, 1.4, PaintGotGate},
    {4, "backsnd", "l2", true, 8.0, PaintBackSnd},
    {5, "gotshield", "l2", false, 0.6, PaintGotShield},
    {6, "gateclosing", "l2", false, 3.3, PaintGateClosing},
    {7, "gateopenbg", "l2", true, 4.0, PaintGateOpenBg},
    {8, "airfront", "l2", true, 2.0, PaintAirFront},
    {9, "airback", "l2", true, 2.0, PaintAirBack},
    {10, "bounce", "l2", false, 0.4, PaintBounce},
    {11, "gateopen", "l2", false, 3.0, PaintGateOpen},
    {12, "enter", "l2", false, 3.0, PaintEnter},
    {13, "walk", "l1", false, 0.18, PaintWalk},
    {14, "climbup", "l1", false, 0.25, PaintClimbUp},
    {15, "climbdown", "l1", false, 0.25, PaintClimbDown},
    {16, "jump1", "l1", false, 0.35, PaintJump1},
    {17, "jump2", "l1", false, 0.45, PaintJump2},
    {18, "button1", "l1", false, 0.15, PaintButton1},
    {19, "button2", "l1", false, 0.3, PaintButton2},
    {20, "land", "l1", false, 0.3, PaintLand},
    {21, "srot", "l1", false, 2.8, PaintSrot},
    {22, "apple", "l1", false, 0.4, PaintApple},
    {23, "key", "l1", false, 0.6, PaintKey},
    {24, "armoff_inthebox", "l1", false, 1.5, PaintArmOff},
    {25, "oscsound", "l1", true, 2.0, PaintOscSound},
    {26, "bgloop", "l1", true, 8.0, PaintBgLoop},
    {27, "bgcaveloop", "l1", true, 8.0, PaintBgCaveLoop},
    {28, "noise", "l1", true, 2.0, PaintNoise},
    {29, "elevator", "l1", true, 2.0, PaintElevator},
    {30, "elevator2", "l1", true, 2.0, PaintElevator2},
    {31, "escalator", "l1", true, 2.0, PaintEscalator},
    {32, "cavedoors", "l1", false, 3.0, PaintCaveDoors},
    {33, "launch", "l1", false, 6.0, PaintLaunch},
    {34, "loop", "intro", true, 8.0, PaintLoop},
    {35, "loop2", "intro", true, 4.0, PaintLoop2},
    {36, "space", "intro", false, 3.0, PaintSpace},
    {37, "cynel", "intro", false, 2.5, PaintCynel},
    {38, "seq", "intro", false, 4.0, PaintSeq},
    {39, "cynel2", "intro", false, 3.0, PaintCynel2},
    {40, "walkcave", "l1", false, 1.2, PaintWalkCave},
};

// Loops are painted over this many periods; the filters and reverbs have
// settled into the loop by the last one, which is kept.
constexpr int kLoopPasses = 3;

}  // namespace

const PackSound* PackSoundTable() { return kSounds; }

std::string PackSoundFile(const PackSound& entry) {
  // Entry 13 gives sfx/l1/walk.mp3.
  return std::string("sfx/") + entry.folder + "/" + entry.name + ".mp3";
}

Samples RenderPackSound(const PackSound& entry) {
  // Half a frame is added so that a product just under a whole number does not lose a frame if the
  // conversion truncates.
  const int frames = SecondsToFrames(entry.seconds + 0.5 / kSoundRate);
  SoundCanvas canvas;
  // A period of 0 marks a one-shot; a loop's painter gets the loop length in frames.
  canvas.period = entry.looping ? frames : 0;
  // An 8 second loop is painted over 24 seconds.
  canvas.out.assign(static_cast<size_t>(entry.looping ? frames * kLoopPasses : frames), 0.0f);
  entry.paint(&canvas);
  // Keeps the last period of a loop; for a one-shot this is the whole canvas.
  Samples result(canvas.out.end() - frames, canvas.out.end());
  // Loops stay unfaded, as a fade would be heard as a dip at every repeat.
  if (!entry.looping) FadeEdges(&result, 32, kSoundRate / 100);
  // Comes last so the peak is measured on the kept samples, not on discarded passes.
  NormalisePeak(&result, kPackSoundPeak);
  return result;
}
