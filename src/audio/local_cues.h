// At home the game plays level 1's cues itself: events as one-shots from the
// sound bank, levels as the volumes of its loops. Player values and air jets
// have nothing to drive here and are dropped.
#pragma once

#include <cstdint>

#include "audio/sound_bank.h"
#include "core/cue_sink.h"

const CueSink& LocalCueSink();

// What the local cues do to the bank; tests watch them here. Null restores the sound bank.
struct LocalSoundCalls {
  void (*play)(SoundId id, uint8_t volume, int loop);
  void (*setAttributes)(SoundId id, int32_t frequency, int32_t volume, int32_t pan);
  void (*stop)(SoundId id);
};
void SetLocalSoundCalls(const LocalSoundCalls* calls);
