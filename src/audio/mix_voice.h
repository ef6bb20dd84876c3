// One voice of the mixer: a playback position in a decoded sample, its
// attributes, and the glides that carry a change of them over a few
// milliseconds. Used only under the mixer's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/mp3_decoder.h"

// Gains are fixed point with 24 fraction bits; 1 << 24 is full level.
constexpr int32_t kUnityGain = 1 << 24;

constexpr int32_t GainFromPercent(int32_t percent) {
  return static_cast<int32_t>(static_cast<int64_t>(percent) * kUnityGain / 100);
}

// A level that glides linearly to its target.
struct Gain {
  int32_t value = kUnityGain;
  int32_t target = kUnityGain;
  int32_t delta = 0;
  int32_t framesLeft = 0;

  void SetTarget(int32_t newTarget, int32_t frames);
};

// Scales the mix by the master level, saturates it to 16 bits and interleaves it.
void ApplyMaster(Gain* master, const int32_t* mixLeft, const int32_t* mixRight, int16_t* out, size_t frames);

// A sample as the voices read it: one plane per channel, each followed by
// silence so that the vectorised loops may read a little past the end.
struct SampleData {
  static constexpr size_t kPadding = 64;
  std::vector<int16_t> planes;
  size_t frames = 0;
  int32_t channels = 0;
  int32_t rate = 0;

  const int16_t* Plane(int channel) const { return planes.data() + static_cast<size_t>(channel) * (frames + kPadding); }
};

SampleData SampleDataFrom(const DecodedSound& sound);

enum class VoiceState : uint8_t {
  kIdle,  // silent; free for the next playback of its sample
  kPlaying,
  kFading,  // stopped, gliding to silence
};

struct MixVoice {
  const SampleData* sound = nullptr;
  VoiceState state = VoiceState::kIdle;
  bool loop = false;
  int32_t frequency = 0;  // Hz
  int32_t volume = 100;
  int32_t pan = 0;
  uint64_t startOrder = 0;  // larger for later starts

  // The position in frames, 32.32 fixed point, and its advance per output frame.
  uint64_t position = 0;
  int64_t step = 0;
  int64_t stepTarget = 0;
  int64_t stepDelta = 0;
  int32_t gainLeft = 0, gainRight = 0;
  int32_t targetLeft = 0, targetRight = 0;
  int32_t deltaLeft = 0, deltaRight = 0;
  int32_t rampLeft = 0;  // frames of the current glide still to go

  // Silences the voice and gives it the sample's defaults.
  void Prepare(const SampleData* sampleSound);
  // Takes up new attributes: gliding while playing, at once otherwise.
  void Retarget();
  void Start(uint64_t order);
  void Release();
  // Adds the next `frames` frames of this voice to the two sides of the mix.
  void MixInto(int32_t* mixLeft, int32_t* mixRight, size_t frames);

 private:
  void GlideTo(int32_t left, int32_t right, int64_t newStep);
  void TargetsFromAttributes(int32_t* left, int32_t* right, int64_t* newStep) const;
  void MixEdgeFrame(int32_t* mixLeft, int32_t* mixRight);
  template <int kChannels, bool kRamp>
  void MixRun(int32_t* mixLeft, int32_t* mixRight, size_t frames);
  template <int kChannels>
  size_t MixVectorRuns(int32_t* mixLeft, int32_t* mixRight, size_t frames);
  void AdvanceRamp(int32_t frames);
};
