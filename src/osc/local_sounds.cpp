#include "osc/local_sounds.h"

#include <cstring>
#include <iterator>

#include "core/numeric.h"
#include "osc/outgoing.h"

namespace {

const LocalSoundCalls kSoundBank = {SoundPlay, SoundSetAttributes};
const LocalSoundCalls* gCalls = &kSoundBank;
const int32_t* gInCave = nullptr;
const int32_t* gAppleEaten = nullptr;

struct OneShot {
  SoundId sound;
  uint8_t volume;
};

// Codes 64..76 in order; 64 and 67 have a second sound for the cave and the eaten apple.
constexpr OneShot kSingleSounds[] = {
    {13, 5},   // 64 walk (40 walkcave at 10 in the cave)
    {14, 10},  // 65 climbup
    {15, 10},  // 66 climbdown
    {16, 50},  // 67 jump1 (17 jump2 once the apple is eaten)
    {20, 20},  // 68 land
    {18, 65},  // 69 button1
    {19, 50},  // 70 button2
    {32, 5},   // 71 cavedoors
    {23, 24},  // 72 key
    {21, 30},  // 73 srot
    {22, 50},  // 74 apple
    {33, 50},  // 75 launch
    {24, 50},  // 76 armoff_inthebox
};
constexpr int32_t kFirstCode = 64;

struct LoopCue {
  const char* name;
  SoundId sound;
  int32_t factor;
};

constexpr LoopCue kLoopCues[] = {
    {"oscisound", 25, 20},      {"noise", 28, 100},         {"elevatorsound", 29, 50},
    {"elevator2sound", 30, 50}, {"escalatorsound", 31, 70},
};

}  // namespace

void BindLevel1Flags(const int32_t* inCave, const int32_t* appleEaten) {
  gInCave = inCave;
  gAppleEaten = appleEaten;
}

int32_t Level1InCave() { return gInCave != nullptr ? *gInCave : 0; }
int32_t Level1AppleEaten() { return gAppleEaten != nullptr ? *gAppleEaten : 0; }

void SetLocalSoundCalls(const LocalSoundCalls* calls) { gCalls = calls != nullptr ? calls : &kSoundBank; }

void PlayLocalSingleSound(const char* name, int32_t code) {
  if (std::strcmp(name, "singlesound") != 0) return;
  constexpr int32_t kLastCode = kFirstCode + static_cast<int32_t>(std::size(kSingleSounds)) - 1;
  if (code < kFirstCode || code > kLastCode) return;
  OneShot shot = kSingleSounds[code - kFirstCode];
  if (code == 64 && Level1InCave() != 0) shot = {40, 10};
  if (code == 67 && Level1AppleEaten() != 0) shot = {17, 50};
  gCalls->play(shot.sound, shot.volume, 0);
}

void SetLocalCueVolume(const char* name, float value) {
  for (const LoopCue& cue : kLoopCues) {
    if (std::strcmp(name, cue.name) != 0) continue;
    // The product stays a float, as the cue's volume always was; a cue out of
    // range saturates instead of wrapping.
    gCalls->setAttributes(cue.sound, -1, SaturatingTrunc(value * static_cast<float>(cue.factor)), 0);
    return;
  }
}
