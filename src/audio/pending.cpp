// Temporary: a silent sound bank until the mixer lands.
#include "audio/sound_bank.h"

void SoundInit() {}
void SoundLoad(SoundId, const char*) {}
void SoundPlay(SoundId, uint8_t, int) {}
void SoundSetAttributes(SoundId, int32_t, int32_t, int32_t) {}
void SoundStop(SoundId) {}
uint8_t SoundIsLooping(SoundId) { return 0; }
void SoundSetMasterVolume(int32_t) {}
void AudioClockTick(uint32_t) {}
void AudioShutdown() {}
void RegisterAudioSettings() {}
