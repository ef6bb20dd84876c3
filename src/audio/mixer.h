// The playback layer under the sound bank: samples decoded once into memory,
// a few voices per sample, and one 44,100 Hz stereo mix of all of them.
//
// Handles stay safe: a channel handle names one playback of one voice, so once
// that voice is handed to a newer playback (or the mixer is reset) the old
// handle addresses nothing. Handle 0 is never issued and addresses nothing.
//
// Every operation may be called from the game thread while the audio thread
// renders; the layer serialises them with one lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/mp3_decoder.h"

constexpr int32_t kMixRate = 44100;
// Simultaneous playbacks of one sample unless the loader asks for another number.
constexpr int kPlaybacksPerSample = 3;
// Volume, pan and frequency glide to a new setting over this many output
// frames (4 ms), and a stopped voice fades out over the same time.
constexpr int32_t kRampFrames = 176;

constexpr int32_t kMinFrequency = 100;
constexpr int32_t kMaxFrequency = 100000;

using SampleHandle = uint32_t;
using ChannelHandle = uint32_t;

// Keeps the sound for playback at its own rate; 0 when it holds no audio, has
// an unusable layout or rate, or the mixer has no room for its voices.
SampleHandle MixerLoadSample(const DecodedSound& sound, int maxPlaybacks = kPlaybacksPerSample);

// A channel for a new playback of the sample, not yet playing, with the
// sample's defaults (its own rate, volume 100, centre, no loop). A voice that
// is not playing is reused first, then one that is fading out after a stop;
// when all are playing, the one that has played longest is taken over.
ChannelHandle MixerGetChannel(SampleHandle sample);

// All of these return false when the handle addresses nothing.
bool MixerSetLooping(ChannelHandle channel, bool loop);
// frequency in Hz, 100..100000 (clamped), 0 the sample's own rate, -1 unchanged;
// volume 0..100 (clamped), -1 unchanged; pan -100 (left)..100 (right), -101 unchanged.
bool MixerSetAttributes(ChannelHandle channel, int32_t frequency, int32_t volume, int32_t pan);
// Plays from the start, also a channel that is already playing.
bool MixerPlay(ChannelHandle channel);
bool MixerStop(ChannelHandle channel);
// True while the channel plays; false once it has ended, been stopped or taken over.
bool MixerIsActive(ChannelHandle channel);

// 0..100 (clamped); glides like the channel volumes.
void MixerSetMasterVolume(int32_t volume);

// Mixes the next `frames` frames (interleaved left, right) and advances every voice.
void MixerRender(int16_t* out, size_t frames);

// Voices that are producing sound (playing, or fading out after a stop).
int MixerSoundingVoices();

// Forgets every sample and channel (every handle goes stale) and sets the
// master volume back to 100.
void MixerReset();
