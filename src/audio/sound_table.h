// The sound bank's slots and the table of the game's sounds.
#pragma once

#include <cstdint>
#include <string>

#include "audio/mixer.h"
#include "audio/sound_bank.h"

struct SoundSlot {
  uint8_t looping = 0;        // the loop argument of the slot's last play; 0 after load and stop
  SampleHandle sample = 0;    // 0 when loading failed
  ChannelHandle channel = 0;  // the channel of the last play, 0 before the first; kept after it ends
};

extern SoundSlot SoundBank[kSoundSlots];

struct SoundFile {
  const char* name;
  const char* path;  // as the game names it, "dat\sfx\..."
};

// Indexed by SoundId.
extern const SoundFile kSoundTable[kSoundCount];
// The order in which SoundInit loads them.
extern const SoundId kSoundLoadOrder[kSoundCount];

// Empties every slot and forgets every sample (for tests).
void SoundBankClear();

// How the bank decodes its files (tests hold the loading back with their own);
// null for the MP3 decoder.
using SoundDecoder = bool (*)(const std::string& path, DecodedSound* out);
void SetSoundDecoder(SoundDecoder decoder);
