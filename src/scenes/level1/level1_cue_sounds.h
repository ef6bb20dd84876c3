// Level 1's cues by the names the sound computer knows, and what the game's
// own sound bank plays for each of them at home.
#pragma once

#include <cstdint>

#include "audio/sound_list.h"
#include "core/cue_sink.h"

// The continuous cues: the loop each one drives at home, at level x factor.
inline constexpr LevelCue kScopeLevelCue = {"oscisound", kSoundOscsound, 20};
inline constexpr LevelCue kNoiseCue = {"noise", kSoundNoise, 100};
inline constexpr LevelCue kElevator1Cue = {"elevatorsound", kSoundElevator, 50};
inline constexpr LevelCue kElevator2Cue = {"elevator2sound", kSoundElevator2, 50};
inline constexpr LevelCue kEscalatorCue = {"escalatorsound", kSoundEscalator, 70};
// The scope's coordinate stream has no sound of its own at home.
inline constexpr LevelCue kScopeXCue = {"oscisound_x", -1, 0, true};
inline constexpr LevelCue kScopeYCue = {"oscisound_y", -1, 0, true};

// "singlesound" with one of the level's codes 64..76; at home its one-shot
// plays, the cave's footstep in the cave and the second jump once the apple is
// eaten. Any other code plays nothing.
void SendSoundCode(int32_t code);
