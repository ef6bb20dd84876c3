// Outside installation mode the game plays the sound computer's level-1 cues
// itself, from the sound bank.
#pragma once

#include <cstdint>

#include "audio/sound_bank.h"

// "singlesound" with a code 64..76 plays a one-shot; anything else does nothing.
void PlayLocalSingleSound(const char* name, int32_t code);
// A looping sound's volume follows the cue; names without a local sound do nothing.
void SetLocalCueVolume(const char* name, float value);

// Where the local cues go; tests watch them here. Null restores the sound bank.
struct LocalSoundCalls {
  void (*play)(SoundId id, uint8_t volume, int loop);
  void (*setAttributes)(SoundId id, int32_t frequency, int32_t volume, int32_t pan);
};
void SetLocalSoundCalls(const LocalSoundCalls* calls);

// The level-1 flags as bound by BindLevel1Flags; 0 while unbound.
int32_t Level1InCave();
int32_t Level1AppleEaten();
