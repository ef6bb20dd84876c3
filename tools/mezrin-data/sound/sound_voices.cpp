// Voices shared by several recipes.
#include <cmath>

#include "sound/sound_recipes.h"

double Lfo(const SoundCanvas& canvas, double t, double hz, double phase) {
  return std::sin(kTwoPi * (canvas.Snap(hz) * t + phase));
}

double StruckBody(double t, double hz, const Partials& partials, double decaySeconds) {
  // Past a dozen decay times it is far below anything audible.
  if (t < 0.0 || t > 12.0 * decaySeconds) return 0.0;
  double sum = 0.0;
  for (int k = 0; k < partials.count; ++k) {
    // Higher partials die sooner, as in any struck body.
    const double decay = decaySeconds / (1.0 + 0.6 * k);
    const double attack = std::min(1.0, t / 0.0015);
    sum += partials.amplitudes[k] * attack * ExpDecay(t, decay) * SineWave(hz * partials.ratios[k] * t);
  }
  return sum;
}

void AddReverb(SoundCanvas* canvas, double size, double feedback, double damping, double wet) {
  Reverb room(size, feedback, damping);
  for (float& s : canvas->out) s = static_cast<float>(s * (1.0 - wet * 0.5) + room.Process(s) * wet);
}

void AddEcho(SoundCanvas* canvas, double delaySeconds, double feedback) {
  const size_t delay = static_cast<size_t>(SecondsToFrames(delaySeconds));
  for (size_t i = delay; i < canvas->out.size(); ++i) {
    canvas->out[i] += static_cast<float>(canvas->out[i - delay] * feedback);
  }
}

void AddFootstep(SoundCanvas* canvas, double start, double gain, uint32_t seed) {
  NoiseSource grit(seed);
  StateVariableFilter scuff;
  OnePoleLowPass soft;
  Phasor thump;
  const int first = SecondsToFrames(start);
  const int length = SecondsToFrames(0.16);
  for (int i = 0; i < length && first + i < canvas->Frames(); ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    // The heel lands first (a falling thump), the sole scuffs just after.
    const double pitch = 70.0 + 60.0 * ExpDecay(t, 0.015);
    const double body = SineWave(thump.Next(pitch)) * AttackDecay(t, 0.002, 0.03);
    const double heel = scuff.Process(grit.Next(), 1800.0, 0.9).band * AttackDecay(t, 0.001, 0.012);
    // The sole rubs on the floor: dull, not a hiss.
    const double sole = soft.Process(grit.Next(), 2000.0) * AttackDecay(t - 0.02, 0.01, 0.025) * 0.6;
    canvas->out[first + i] += static_cast<float>(gain * (body + heel * 1.6 + sole));
  }
}
