// The sound bank: 64 slots, 41 of them loaded from the data directory's
// sfx folder at start-up, played, looped, re-tuned and stopped by the scenes.
#pragma once

#include <cstdint>

using SoundId = int32_t;

constexpr int kSoundSlots = 64;
constexpr int kSoundCount = 41;

// Loads the 41 sounds into the output the shell started (AudioStartOutput),
// and returns when every one is in the bank.
void SoundInit();

// The same loading, with the decoding on a thread of its own so that the game
// starts at once. Until a sound is in the bank, playing it waits for it when
// the mix follows the game clock (headless runs, --nosound, a WAV file: the
// mix stays the same whatever the thread's pace), and with a device the game
// goes on and the sound is played, looped and re-tuned as asked once it is in.
void StartSoundLoading();
// Takes the sounds decoded so far into the bank (the game does, once a pass).
void TakeDecodedSounds();
// Waits for the rest and takes it in.
void FinishSoundLoading();
// True until every sound of the loading is in the bank.
bool SoundsStillLoading();
void SoundLoad(SoundId id, const char* path);
// volume 0..100; loop 0 or 1. A loop that still runs is left alone.
void SoundPlay(SoundId id, uint8_t volume, int loop);
// frequency in Hz (-1 unchanged), volume 0..100, pan -100..100, on the slot's last channel.
void SoundSetAttributes(SoundId id, int32_t frequency, int32_t volume, int32_t pan);
// Stops the slot only when its last play was a loop.
void SoundStop(SoundId id);
uint8_t SoundIsLooping(SoundId id);
// The master output volume, 0..100.
void SoundSetMasterVolume(int32_t volume);

// Headless runs have no audio device: the shell advances the mixer by the
// virtual clock once per pass. A no-op while a device pulls the mix itself.
// A clock that ran back (elapsedMs below 0) mixes nothing; a jump of more
// than a second mixes one second and leaves the rest out.
void AudioClockTick(int32_t elapsedMs);
// Finishes the output (closes the device, completes a WAV file).
void AudioShutdown();

void RegisterAudioSettings();
