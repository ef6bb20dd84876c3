#include "audio/mix_voice.h"

#include <algorithm>

#include "audio/mixer.h"

namespace {

// Interpolation weights have 15 bits, so a sample difference times a weight
// stays inside 32 bits.
constexpr int kFractionShift = 17;
constexpr int32_t kFractionMask = 0x7FFF;

inline int32_t Lerp(int32_t a, int32_t b, int32_t fraction) { return a + (((b - a) * fraction) >> 15); }

// A gain in 24-bit fixed point applied to a 16-bit sample.
inline int32_t Scale(int32_t sample, int32_t gain) { return (sample * (gain >> 9)) >> 15; }

int64_t StepFor(int32_t frequency) { return (static_cast<int64_t>(frequency) << 32) / kMixRate; }

inline int16_t Saturate16(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
}

}  // namespace

void Gain::SetTarget(int32_t newTarget, int32_t frames) {
  target = newTarget;
  framesLeft = frames;
  delta = (target - value) / frames;
}

void ApplyMaster(Gain* master, const int32_t* mix, int16_t* out, size_t frames) {
  size_t i = 0;
  for (; i < frames && master->framesLeft > 0; ++i) {
    out[2 * i] = Saturate16((static_cast<int64_t>(mix[2 * i]) * master->value) >> 24);
    out[2 * i + 1] = Saturate16((static_cast<int64_t>(mix[2 * i + 1]) * master->value) >> 24);
    master->value += master->delta;
    if (--master->framesLeft == 0) master->value = master->target;
  }
  const int64_t level = master->value;
  for (; i < frames; ++i) {
    out[2 * i] = Saturate16((mix[2 * i] * level) >> 24);
    out[2 * i + 1] = Saturate16((mix[2 * i + 1] * level) >> 24);
  }
}

void MixVoice::Prepare(const DecodedSound* sampleSound) {
  *this = MixVoice{};
  sound = sampleSound;
  frequency = sound->rate;
  TargetsFromAttributes(&gainLeft, &gainRight, &step);
  targetLeft = gainLeft;
  targetRight = gainRight;
  stepTarget = step;
}

void MixVoice::TargetsFromAttributes(int32_t* left, int32_t* right, int64_t* newStep) const {
  // A balance control: the centre plays both sides at full level, turning
  // towards one side lowers the other.
  const int64_t leftShare = pan > 0 ? 100 - pan : 100;
  const int64_t rightShare = pan < 0 ? 100 + pan : 100;
  *left = static_cast<int32_t>(volume * leftShare * kUnityGain / 10000);
  *right = static_cast<int32_t>(volume * rightShare * kUnityGain / 10000);
  *newStep = StepFor(frequency);
}

void MixVoice::Retarget() {
  int32_t left, right;
  int64_t newStep;
  TargetsFromAttributes(&left, &right, &newStep);
  if (state == VoiceState::kPlaying) {
    GlideTo(left, right, newStep);
  } else if (state == VoiceState::kIdle) {
    gainLeft = targetLeft = left;
    gainRight = targetRight = right;
    step = stepTarget = newStep;
  }
  // A fading voice keeps fading; its new attributes count from its next start.
}

void MixVoice::GlideTo(int32_t left, int32_t right, int64_t newStep) {
  targetLeft = left;
  targetRight = right;
  stepTarget = newStep;
  rampLeft = kRampFrames;
  deltaLeft = (targetLeft - gainLeft) / kRampFrames;
  deltaRight = (targetRight - gainRight) / kRampFrames;
  stepDelta = (stepTarget - step) / kRampFrames;
}

void MixVoice::Start(uint64_t order) {
  TargetsFromAttributes(&gainLeft, &gainRight, &step);
  targetLeft = gainLeft;
  targetRight = gainRight;
  stepTarget = step;
  rampLeft = 0;
  position = 0;
  startOrder = order;
  state = VoiceState::kPlaying;
}

void MixVoice::Release() {
  if (state != VoiceState::kPlaying) return;
  state = VoiceState::kFading;
  GlideTo(0, 0, stepTarget);
}

void MixVoice::AdvanceRamp(int32_t frames) {
  rampLeft -= frames;
  if (rampLeft > 0) return;
  rampLeft = 0;
  gainLeft = targetLeft;
  gainRight = targetRight;
  step = stepTarget;
  if (state == VoiceState::kFading) state = VoiceState::kIdle;
}

// Frames whose position and the one after it both lie inside the sample,
// with the glide (if any) not ending midway.
template <int kChannels, bool kRamp>
void MixVoice::MixRun(int32_t* mix, size_t frames) {
  const int16_t* data = sound->samples.data();
  uint64_t pos = position;
  int64_t advance = step;
  int32_t left = gainLeft, right = gainRight;
  for (size_t i = 0; i < frames; ++i) {
    const int16_t* p = data + (pos >> 32) * kChannels;
    const int32_t fraction = static_cast<int32_t>(pos >> kFractionShift) & kFractionMask;
    if constexpr (kChannels == 1) {
      const int32_t s = Lerp(p[0], p[1], fraction);
      mix[2 * i] += Scale(s, left);
      mix[2 * i + 1] += Scale(s, right);
    } else {
      mix[2 * i] += Scale(Lerp(p[0], p[2], fraction), left);
      mix[2 * i + 1] += Scale(Lerp(p[1], p[3], fraction), right);
    }
    pos += static_cast<uint64_t>(advance);
    if constexpr (kRamp) {
      advance += stepDelta;
      left += deltaLeft;
      right += deltaRight;
    }
  }
  position = pos;
  step = advance;
  gainLeft = left;
  gainRight = right;
  if constexpr (kRamp) AdvanceRamp(static_cast<int32_t>(frames));
}

// The frame at the sample's end: wraps a loop to the start (interpolating
// across the seam) or ends a one-shot.
void MixVoice::MixEdgeFrame(int32_t* mix) {
  const size_t length = sound->Frames();
  const uint64_t span = static_cast<uint64_t>(length) << 32;
  if (position >= span) {
    if (!loop) {
      state = VoiceState::kIdle;
      return;
    }
    position %= span;
  }
  const size_t index = position >> 32;
  const size_t next = index + 1 < length ? index + 1 : 0;
  const bool hasNext = index + 1 < length || loop;
  const int32_t fraction = static_cast<int32_t>(position >> kFractionShift) & kFractionMask;
  const int channels = sound->channels;
  const int16_t* data = sound->samples.data();
  int32_t s[2];
  for (int c = 0; c < channels; ++c) {
    const int32_t a = data[index * channels + c];
    s[c] = Lerp(a, hasNext ? data[next * channels + c] : 0, fraction);
  }
  mix[0] += Scale(s[0], gainLeft);
  mix[1] += Scale(s[channels - 1], gainRight);
  position += static_cast<uint64_t>(step);
  if (rampLeft > 0) {
    step += stepDelta;
    gainLeft += deltaLeft;
    gainRight += deltaRight;
    AdvanceRamp(1);
  }
}

void MixVoice::MixInto(int32_t* mix, size_t frames) {
  const uint64_t lastPair = static_cast<uint64_t>(sound->Frames() - 1) << 32;
  size_t done = 0;
  while (done < frames && state != VoiceState::kIdle) {
    const bool ramping = rampLeft > 0;
    size_t n = frames - done;
    if (ramping) n = std::min(n, static_cast<size_t>(rampLeft));
    const uint64_t fastest = static_cast<uint64_t>(ramping ? std::max(step, stepTarget) : step);
    const size_t inside = position < lastPair ? (lastPair - position + fastest - 1) / fastest : 0;
    if (inside == 0) {
      MixEdgeFrame(mix + 2 * done);
      ++done;
      continue;
    }
    n = std::min(n, inside);
    int32_t* at = mix + 2 * done;
    if (sound->channels == 1)
      ramping ? MixRun<1, true>(at, n) : MixRun<1, false>(at, n);
    else
      ramping ? MixRun<2, true>(at, n) : MixRun<2, false>(at, n);
    done += n;
  }
}
