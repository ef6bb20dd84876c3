/*
 * Turns decoded samples into 32-bit stereo sums, one voice at a time, and those sums into 16-bit
 * output. MixInto cuts the requested frames into runs: MixRun handles stretches where both frames
 * to interpolate lie inside the sample, MixEdgeFrame the single frames around its end. MixRun
 * first offers whole eights to MixVectorRuns and finishes the rest itself. Changes during playback
 * are set up by GlideTo and ended by AdvanceRamp. Prepare must come first, since mixing reads the
 * sample it sets; ApplyMaster comes last, over the finished sums.
 */
#include "audio/mix_voice.h"

#include <algorithm>

#include "audio/mix_kernels.h"
#include "audio/mixer.h"

namespace {

// Interpolation weights and gains are applied with 14 bits, so that both
// factors of every product fit in 16 bits (the vectorised loops rely on it).
constexpr int kFractionShift = 18;
// A position has 32 fraction bits; shifting by 18 leaves the top 14, and the mask drops the frame
// number above them. Half a frame comes out as 8192.
constexpr int32_t kFractionMask = 0x3FFF;

// The weights add up to 16384, so the sum stays within 32768 * 16384 = 2^29 and cannot overflow 32
// bits.
inline int32_t Lerp(int32_t a, int32_t b, int32_t fraction) { return (a * (16384 - fraction) + b * fraction) >> 14; }

// A gain in 24-bit fixed point applied to a 16-bit sample.
inline int32_t Scale(int32_t sample, int32_t gain) { return (sample * (gain >> 10)) >> 14; }

// Source frames per output frame in 32.32: 22050 Hz gives 0.5, stored as 2^31. The value is
// widened first because the shift would overflow 32 bits.
int64_t StepFor(int32_t frequency) { return (static_cast<int64_t>(frequency) << 32) / kMixRate; }

inline int16_t Saturate16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

}  // namespace

// `frames` must not be 0. The division truncates, so the deltas alone can stop short: from 2^24 to
// 0 in 176 frames, delta is -95325 and 16 would remain. ApplyMaster therefore stores the exact
// target on the last frame.
void Gain::SetTarget(int32_t newTarget, int32_t frames) {
  target = newTarget;
  framesLeft = frames;
  delta = (target - value) / frames;
}

// A glide is applied frame by frame and can run on into the next call, as its state stays in
// `master`.
void ApplyMaster(Gain* master, const int32_t* mixLeft, const int32_t* mixRight, int16_t* out, size_t frames) {
  size_t i = 0;
  for (; i < frames && master->framesLeft > 0; ++i) {
    out[2 * i] = Saturate16((static_cast<int64_t>(mixLeft[i]) * master->value) >> 24);
    out[2 * i + 1] = Saturate16((static_cast<int64_t>(mixRight[i]) * master->value) >> 24);
    master->value += master->delta;
    if (--master->framesLeft == 0) master->value = master->target;
  }
  const int64_t level = master->value;
  // At full level only saturation is left to do. With i = 176 and 441 frames, 264 go to the vector
  // loop, and the loop below does frame 440.
  if (level == kUnityGain && VectorKernelsAvailable()) {
    const size_t whole = i + ((frames - i) & ~size_t{7});
    SaturateInterleaveVector(mixLeft + i, mixRight + i, out + 2 * i, whole - i);
    i = whole;
  }
  for (; i < frames; ++i) {
    out[2 * i] = Saturate16((mixLeft[i] * level) >> 24);
    out[2 * i + 1] = Saturate16((mixRight[i] * level) >> 24);
  }
}

SampleData SampleDataFrom(const DecodedSound& sound) {
  SampleData data;
  data.frames = sound.Frames();
  data.channels = sound.channels;
  data.rate = sound.rate;
  // The zero fill also provides the silent padding behind each plane. 100 stereo frames take 2 *
  // 164 entries, with the right plane starting at 164.
  data.planes.assign(static_cast<size_t>(sound.channels) * (data.frames + SampleData::kPadding), 0);
  for (int c = 0; c < sound.channels; ++c) {
    int16_t* plane = data.planes.data() + static_cast<size_t>(c) * (data.frames + SampleData::kPadding);
    for (size_t i = 0; i < data.frames; ++i) plane[i] = sound.samples[i * sound.channels + c];
  }
  return data;
}

void MixVoice::Prepare(const SampleData* sampleSound) {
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
  // With volume 80 and pan 50 the left gain is 0.4 of full level and the right 0.8.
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

// Starts from the present values, so a new glide can replace one under way without a jump.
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
  // A one-shot that ends in mid-glide leaves rampLeft set; without this the old deltas would be
  // applied to the new playback.
  rampLeft = 0;
  position = 0;
  startOrder = order;
  state = VoiceState::kPlaying;
}

// Does nothing to a voice already fading, so a repeated stop does not prolong the fade. The speed
// keeps heading for its own target while the gains go to 0.
void MixVoice::Release() {
  if (state != VoiceState::kPlaying) return;
  state = VoiceState::kFading;
  GlideTo(0, 0, stepTarget);
}

// Expects the deltas of these frames to have been added already. At the end the exact targets
// replace the values, which removes the remainder of the truncated deltas.
void MixVoice::AdvanceRamp(int32_t frames) {
  rampLeft -= frames;
  if (rampLeft > 0) return;
  rampLeft = 0;
  gainLeft = targetLeft;
  gainRight = targetRight;
  step = stepTarget;
  if (state == VoiceState::kFading) state = VoiceState::kIdle;
}

// Hands the whole eights of `frames` to the vectorised loops and returns how
// many frames they took; the state advances exactly as frame by frame.
template <int kChannels>
size_t MixVoice::MixVectorRuns(int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  const size_t n = frames & ~size_t{7};
  if (n == 0 || !VectorKernelsAvailable()) return 0;
  const bool gliding = rampLeft > 0;
  KernelRun run;
  run.left = sound->Plane(0) + (position >> 32);
  run.right = sound->Plane(kChannels - 1) + (position >> 32);
  // The kernels get 24 fraction bits instead of 32, which lets the step fit in an int32_t.
  run.fraction = static_cast<uint32_t>(position) >> 8;
  run.step = static_cast<int32_t>(step >> 8);
  run.accel = gliding ? static_cast<int32_t>(stepDelta >> 8) : 0;
  // True when no step of the run exceeds two source frames per output frame. A glide is linear, so
  // its largest step is at one of its ends.
  run.narrow = std::max(step, gliding ? stepTarget : step) <= (int64_t{2} << 32);
  run.gainLeft = gainLeft;
  run.gainRight = gainRight;
  run.leftDelta = gliding ? deltaLeft : 0;
  run.rightDelta = gliding ? deltaRight : 0;
  if constexpr (kChannels == 1)
    MixMonoVector(run, mixLeft, mixRight, n);
  else
    MixStereoVector(run, mixLeft, mixRight, n);
  const int64_t count = static_cast<int64_t>(n);
  const int64_t accel = gliding ? stepDelta : 0;
  // Frame k advances by step + k * accel, so eight frames add 8 * step + 28 * accel.
  position += static_cast<uint64_t>(count * step + count * (count - 1) / 2 * accel);
  if (gliding) {
    step += count * stepDelta;
    gainLeft += static_cast<int32_t>(count) * deltaLeft;
    gainRight += static_cast<int32_t>(count) * deltaRight;
  }
  return n;
}

// Frames whose position and the one after it both lie inside the sample,
// with the glide (if any) not ending midway.
template <int kChannels, bool kRamp>
void MixVoice::MixRun(int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  const size_t vectored = MixVectorRuns<kChannels>(mixLeft, mixRight, frames);
  const int16_t* leftPlane = sound->Plane(0);
  const int16_t* rightPlane = sound->Plane(kChannels - 1);
  // Read only now, because MixVectorRuns has moved these fields past the frames it took.
  uint64_t pos = position;
  int64_t advance = step;
  int32_t left = gainLeft, right = gainRight;
  for (size_t i = vectored; i < frames; ++i) {
    const size_t at = pos >> 32;
    const int32_t fraction = static_cast<int32_t>(pos >> kFractionShift) & kFractionMask;
    const int32_t l = Lerp(leftPlane[at], leftPlane[at + 1], fraction);
    const int32_t r = kChannels == 1 ? l : Lerp(rightPlane[at], rightPlane[at + 1], fraction);
    mixLeft[i] += Scale(l, left);
    mixRight[i] += Scale(r, right);
    pos += static_cast<uint64_t>(advance);
    if constexpr (kRamp) {
      advance += stepDelta;
      left += deltaLeft;
      right += deltaRight;
    }
  }
  // Stored before AdvanceRamp, which may replace step and gains with their targets; the other
  // order would undo that.
  position = pos;
  step = advance;
  gainLeft = left;
  gainRight = right;
  if constexpr (kRamp) AdvanceRamp(static_cast<int32_t>(frames));
}

// The frame at the sample's end: wraps a loop to the start (interpolating
// across the seam) or ends a one-shot.
void MixVoice::MixEdgeFrame(int32_t* mixLeft, int32_t* mixRight) {
  const size_t length = sound->frames;
  const uint64_t span = static_cast<uint64_t>(length) << 32;
  if (position >= span) {
    if (!loop) {
      state = VoiceState::kIdle;
      return;
    }
    // The remainder keeps the overshoot, so the loop stays in time: at length 100, position 101.5
    // becomes 1.5.
    position %= span;
  }
  const size_t index = position >> 32;
  // From the last frame a loop blends towards frame 0 and a one-shot towards silence.
  const size_t next = index + 1 < length ? index + 1 : 0;
  const bool hasNext = index + 1 < length || loop;
  const int32_t fraction = static_cast<int32_t>(position >> kFractionShift) & kFractionMask;
  const int channels = sound->channels;
  int32_t s[2];
  for (int c = 0; c < channels; ++c) {
    const int16_t* plane = sound->Plane(c);
    s[c] = Lerp(plane[index], hasNext ? plane[next] : 0, fraction);
  }
  *mixLeft += Scale(s[0], gainLeft);
  *mixRight += Scale(s[channels - 1], gainRight);
  position += static_cast<uint64_t>(step);
  if (rampLeft > 0) {
    step += stepDelta;
    gainLeft += deltaLeft;
    gainRight += deltaRight;
    AdvanceRamp(1);
  }
}

void MixVoice::MixInto(int32_t* mixLeft, int32_t* mixRight, size_t frames) {
  // Any position below this has a following frame in the sample. A one-frame sample gives 0, which
  // sends each of its frames to MixEdgeFrame. An empty one would wrap around here.
  const uint64_t lastPair = static_cast<uint64_t>(sound->frames - 1) << 32;
  size_t done = 0;
  while (done < frames && state != VoiceState::kIdle) {
    const bool ramping = rampLeft > 0;
    size_t n = frames - done;
    // A run never outlasts the glide, so one MixRun call has either constant or steadily changing
    // values throughout.
    if (ramping) n = std::min(n, static_cast<size_t>(rampLeft));
    // The larger end of the glide bounds its steps. The reach computed from it may fall short of
    // the end but not pass it, and the loop then goes round again.
    const uint64_t fastest = static_cast<uint64_t>(ramping ? std::max(step, stepTarget) : step);
    // Usually the whole stretch lies far from the end; the division that
    // finds how far it may go is only needed close to it.
    size_t inside = n;
    // The division rounds up: with lastPair at 99, position 97.5 and step 1, two frames fit (97.5
    // and 98.5), and 99.5 is left to MixEdgeFrame.
    if (position >= lastPair)
      inside = 0;
    else if (position + (n - 1) * fastest >= lastPair)
      inside = (lastPair - position + fastest - 1) / fastest;
    if (inside == 0) {
      MixEdgeFrame(mixLeft + done, mixRight + done);
      ++done;
      continue;
    }
    n = std::min(n, inside);
    int32_t* left = mixLeft + done;
    int32_t* right = mixRight + done;
    if (sound->channels == 1)
      ramping ? MixRun<1, true>(left, right, n) : MixRun<1, false>(left, right, n);
    else
      ramping ? MixRun<2, true>(left, right, n) : MixRun<2, false>(left, right, n);
    done += n;
  }
}
