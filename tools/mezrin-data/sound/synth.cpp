/*
 * Produces and shapes mono samples at kSoundRate, one frame per call. The oscillators are pure
 * functions of a phase that a Phasor carries from frame to frame, while the noise source, filters
 * and reverb keep their own state, so each needs its calls in frame order and one instance per
 * signal. Seconds, Snap and NoiseTable all follow the canvas period, so envelopes, tones and noise
 * repeat together in a loop. The peak and fade helpers work on a whole buffer.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/numeric.h"

namespace {

// The correction that takes the step out of a naive saw or square at the
// moment it wraps, so high notes do not alias into whistles.
double PolyBlep(double phase, double step) {
  if (step <= 0.0) return 0.0;
  // Just after the wrap the result climbs from -1 to 0. With step 0.01 and phase 0.005, t is 0.5
  // and the result is -0.25.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap t runs from -1 to 0 and the result from 0 to 1; phase 0.995 with step
  // 0.01 gives 0.25.
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

int SecondsToFrames(double seconds) { return SaturatingTrunc(seconds * kSoundRate); }

double SoundCanvas::Seconds(int frame) const {
  const int wrapped = period > 0 ? frame % period : frame;
  return static_cast<double>(wrapped) / kSoundRate;
}

double SoundCanvas::Snap(double hz) const {
  if (period <= 0) return hz;
  const double loopSeconds = static_cast<double>(period) / kSoundRate;
  // A loop of 22050 frames lasts 0.5 s, so 441 Hz makes 220.5 cycles, which rounds to 221 and
  // returns 442 Hz.
  const double cycles = std::max(1.0, std::round(hz * loopSeconds));
  return cycles / loopSeconds;
}

float NoiseSource::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

int NoiseSource::Below(int n) {
  // Advances the same state as Next, even when n is not positive, so an added call shifts all
  // later noise.
  Next();
  return n > 0 ? static_cast<int>(state_ % static_cast<uint32_t>(n)) : 0;
}

NoiseTable::NoiseTable(const SoundCanvas& canvas, uint32_t seed) {
  NoiseSource source(seed);
  // At least one value, because At takes the frame modulo the size.
  values_.resize(static_cast<size_t>(std::max(1, canvas.Span())));
  for (float& v : values_) v = source.Next();
}

double Phasor::Next(double hz) {
  const double now = phase_;
  phase_ += hz / kSoundRate;
  // Taking off the floor also brings a negative phase back into range.
  phase_ -= std::floor(phase_);
  return now;
}

double SineWave(double phase) { return std::sin(2.0 * std::numbers::pi * phase); }

double SawWave(double phase, double step) { return 2.0 * phase - 1.0 - PolyBlep(phase, step); }

double SquareWave(double phase, double step) {
  double value = phase < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase, step);
  // The fall at phase 0.5 is the second step of the cycle. Half a cycle of shift puts it on the
  // wrap, and its correction is subtracted because the step goes down.
  double shifted = phase + 0.5;
  shifted -= std::floor(shifted);
  value -= PolyBlep(shifted, step);
  return value;
}

double TriangleWave(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

double ExpDecay(double t, double seconds) { return t < 0.0 ? 0.0 : std::exp(-t / seconds); }

double AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  // With an attack of 0 this test fails for every t that gets here, so nothing is divided by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Ramp(double t, double start, double end) {
  if (t <= start) return 0.0;
  if (t >= end) return 1.0;
  return (t - start) / (end - start);
}

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

StateVariableFilter::Output StateVariableFilter::Process(float in, double cutoffHz, double q) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 0.45 of it.
  const double cutoff = std::clamp(cutoffHz, 10.0, kSoundRate * 0.45);
  const double g = std::tan(std::numbers::pi * cutoff / kSoundRate);
  const double k = 1.0 / std::max(q, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = in - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

float OnePoleLowPass::Process(float in, double cutoffHz) {
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * std::max(cutoffHz, 1.0) / kSoundRate);
  state_ += a * (in - state_);
  return static_cast<float>(state_);
}

Reverb::Reverb(double size, double feedback, double damping) : feedback_(feedback), damping_(damping) {
  // Mutually prime delays (in frames at 44.1 kHz) keep the echoes from piling
  // up into a metallic ring.
  static const int kCombFrames[] = {1557, 1617, 1491, 1422, 1277, 1356};
  static const int kAllpassFrames[] = {556, 441, 341};
  for (int frames : kCombFrames) {
    Line line;
    // Process reads a frame and takes a modulo by the size, so a line is never empty.
    line.buffer.assign(static_cast<size_t>(std::max(1, SaturatingTrunc(frames * size))), 0.0f);
    combs_.push_back(std::move(line));
  }
  for (int frames : kAllpassFrames) {
    Line line;
    // The all-passes grow more slowly than the combs: at size 2.5 a comb of 1557 becomes 3892
    // frames, an all-pass of 556 only 879.
    line.buffer.assign(static_cast<size_t>(std::max(1, SaturatingTrunc(frames * std::sqrt(size)))), 0.0f);
    allpasses_.push_back(std::move(line));
  }
}

float Reverb::Process(float in) {
  float sum = 0.0f;
  for (Line& comb : combs_) {
    const float delayed = comb.buffer[comb.pos];
    comb.filter = static_cast<float>(delayed * (1.0 - damping_) + comb.filter * damping_);
    comb.buffer[comb.pos] = static_cast<float>(in + comb.filter * feedback_);
    comb.pos = (comb.pos + 1) % comb.buffer.size();
    sum += delayed;
  }
  float out = sum / static_cast<float>(combs_.size());
  for (Line& pass : allpasses_) {
    const float delayed = pass.buffer[pass.pos];
    // Here `out` is still this stage's input, so the buffer is written before `out` is replaced.
    pass.buffer[pass.pos] = out + delayed * 0.5f;
    pass.pos = (pass.pos + 1) % pass.buffer.size();
    out = delayed - out * 0.5f;
  }
  return out;
}

float PeakOf(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void NormalisePeak(Samples* samples, double peak) {
  const float current = PeakOf(*samples);
  if (current <= 0.0f) return;
  const float gain = static_cast<float>(peak / current);
  for (float& s : *samples) s *= gain;
}

void FadeEdges(Samples* samples, int fadeInFrames, int fadeOutFrames) {
  const int n = static_cast<int>(samples->size());
  for (int i = 0; i < fadeInFrames && i < n; ++i) (*samples)[i] *= static_cast<float>(i) / fadeInFrames;
  // Counts back from the last sample, which becomes 0. In a buffer shorter than both fades
  // together, the two gains multiply where they overlap.
  for (int i = 0; i < fadeOutFrames && i < n; ++i) {
    (*samples)[n - 1 - i] *= static_cast<float>(i) / fadeOutFrames;
  }
}
