/*
 * Joins the list of sound names and folders with a recipe for each sound, and renders a recipe
 * into finished samples. The two lists are matched purely by position, which is checked while
 * compiling. Rendering sizes a canvas from the entry's length, lets the painter fill it, keeps the
 * final stretch and then sets the level. A looping sound differs in its period, its longer canvas
 * and its unfaded edges.
 */
#include "sound/pack_sound_table.h"

#include <array>

#include "audio/sound_list.h"
#include "sound/sound_recipes.h"

namespace {

// How each sound is made, in the list's order.
struct Recipe {
  // Has to equal the entry's own position in kRecipes.
  int id;
  bool looping;
  double seconds;
  void (*paint)(SoundCanvas*);
};

constexpr Recipe kRecipes[kPackSoundCount] = {
    {kSoundElectricity, true, 1.0, PaintElectricity},
    {kSoundBang, false, 0.45, PaintBang},
    {kSoundShield, true, 2.0, PaintShield},
    {kSoundGotgate, false, 1.4, PaintGotGate},
    {kSoundBacksnd, true, 8.0, PaintBackSnd},
    {kSoundGotshield, false, 0.6, PaintGotShield},
    {kSoundGateclosing, false, 3.3, PaintGateClosing},
    {kSoundGateopenbg, true, 4.0, PaintGateOpenBg},
    {kSoundAirfront, true, 2.0, PaintAirFront},
    {kSoundAirback, true, 2.0, PaintAirBack},
    {kSoundBounce, false, 0.4, PaintBounce},
    {kSoundGateopen, false, 3.0, PaintGateOpen},
    {kSoundEnter, false, 0.78, PaintEnter},  // 1.72 s at the 20,000 Hz it is played at
    {kSoundWalk, false, 0.18, PaintWalk},
    {kSoundClimbup, false, 0.25, PaintClimbUp},
    {kSoundClimbdown, false, 0.25, PaintClimbDown},
    {kSoundJump1, false, 0.35, PaintJump1},
    {kSoundJump2, false, 0.45, PaintJump2},
    {kSoundButton1, false, 0.15, PaintButton1},
    {kSoundButton2, false, 0.3, PaintButton2},
    {kSoundLand, false, 0.3, PaintLand},
    {kSoundSrot, false, 2.8, PaintSrot},
    {kSoundApple, false, 0.4, PaintApple},
    {kSoundKey, false, 0.6, PaintKey},
    {kSoundArmoffInthebox, false, 1.5, PaintArmOff},
    {kSoundOscsound, true, 2.0, PaintOscSound},
    {kSoundBgloop, true, 8.0, PaintBgLoop},
    {kSoundBgcaveloop, true, 8.0, PaintBgCaveLoop},
    {kSoundNoise, true, 2.0, PaintNoise},
    {kSoundElevator, true, 2.0, PaintElevator},
    {kSoundElevator2, true, 2.0, PaintElevator2},
    {kSoundEscalator, true, 2.0, PaintEscalator},
    {kSoundCavedoors, false, 3.0, PaintCaveDoors},
    {kSoundLaunch, false, 6.0, PaintLaunch},
    {kSoundLoop, true, 8.0, PaintLoop},
    {kSoundLoop2, true, 4.0, PaintLoop2},
    {kSoundSpace, false, 3.0, PaintSpace},
    {kSoundCynel, false, 2.5, PaintCynel},
    {kSoundSeq, false, 4.0, PaintSeq},
    {kSoundCynel2, false, 3.0, PaintCynel2},
    {kSoundWalkcave, false, 1.2, PaintWalkCave},
};

// Catches a swapped or forgotten row: rows left out at the end are zero-filled, so their id 0 does
// not match their position.
constexpr bool RecipesInListOrder() {
  for (int i = 0; i < kPackSoundCount; ++i)
    if (kRecipes[i].id != i) return false;
  return true;
}
// A sound added to only one of the lists stops the build here, before names and painters can slip
// out of step.
static_assert(kPackSoundCount == kSoundListCount && RecipesInListOrder());

// Loops are painted over this many periods; the filters and reverbs have
// settled into the loop by the last one, which is kept.
constexpr int kLoopPasses = 3;

}  // namespace

const PackSound* PackSoundTable() {
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid.
  static const auto table = [] {
    std::array<PackSound, kPackSoundCount> sounds{};
    for (int i = 0; i < kPackSoundCount; ++i) {
      const Recipe& r = kRecipes[i];
      sounds[i] = {r.id, kSoundList[i].name, kSoundList[i].folder, r.looping, r.seconds, r.paint};
    }
    return sounds;
  }();
  return table.data();
}

// The extra half frame keeps a length that floating point puts a hair below a whole frame from
// losing that frame if the conversion drops fractions.
int PackSoundFrames(const PackSound& entry) { return SecondsToFrames(entry.seconds + 0.5 / kSoundRate); }

std::string PackSoundFile(const PackSound& entry) {
  return std::string("sfx/") + entry.folder + "/" + entry.name + ".mp3";
}

Samples RenderPackSound(const PackSound& entry) {
  const int frames = PackSoundFrames(entry);
  SoundCanvas canvas;
  canvas.period = entry.looping ? frames : 0;
  // A 2 s loop gets a 6 s canvas, while a one-shot gets just its own length.
  canvas.out.assign(static_cast<size_t>(entry.looping ? frames * kLoopPasses : frames), 0.0f);
  entry.paint(&canvas);
  // Taken from the end: the last pass of a loop, or the whole canvas of a one-shot.
  Samples result(canvas.out.end() - frames, canvas.out.end());
  // Fading a loop would put a dip at the join on every repeat.
  if (!entry.looping) FadeEdges(&result, 32, kSoundRate / 100);
  // Comes last so that the peak is measured on the frames kept, not on the discarded passes or on
  // edges the fade has lowered.
  NormalisePeak(&result, kPackSoundPeak);
  return result;
}
