// The intro's sounds: two drones that loop under the attract screen, the
// space shot, two chimes and the rare sequence.
#include <cmath>

#include "core/numeric.h"
#include "sound/sound_recipes.h"

namespace {

const double kBellRatios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
const double kBellAmplitudes[] = {1.0, 0.55, 0.3, 0.16, 0.08};
const Partials kBell = {kBellRatios, kBellAmplitudes, 5};

}  // namespace

void PaintLoop(SoundCanvas* c) {
  // A low, slowly breathing organ of detuned saws on A, its fifth and octave.
  const double freqs[] = {c->Snap(55.0), c->Snap(55.25), c->Snap(82.5), c->Snap(110.125)};
  const double gains[] = {0.5, 0.5, 0.35, 0.25};
  Phasor osc[4];
  Phasor sub;
  StateVariableFilter filter;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    double saws = 0.0;
    for (int k = 0; k < 4; ++k) saws += gains[k] * SawWave(osc[k].Next(freqs[k]), freqs[k] / kSoundRate);
    const double cutoff = 320.0 + 260.0 * (0.5 - 0.5 * Lfo(*c, t, 0.125, 0.25));
    const double voiced = filter.Process(static_cast<float>(saws), cutoff, 1.4).low;
    const double swell = 0.8 + 0.2 * Lfo(*c, t, 0.25);
    c->out[i] = static_cast<float>(swell * (voiced + 0.4 * SineWave(sub.Next(c->Snap(27.5)))));
  }
}

void PaintLoop2(SoundCanvas* c) {
  // A glassy higher drone; the intro bends its pitch down while it plays.
  const double freqs[] = {c->Snap(220.0), c->Snap(330.5), c->Snap(440.25), c->Snap(660.0)};
  const double gains[] = {0.5, 0.3, 0.25, 0.12};
  Phasor osc[4];
  NoiseTable air(*c, 0x51A2u);
  StateVariableFilter airBand;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    double tone = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double tremolo = 0.75 + 0.25 * Lfo(*c, t, 0.25 * (k + 1), 0.13 * k);
      tone += gains[k] * tremolo * SineWave(osc[k].Next(freqs[k]));
    }
    const double breath = airBand.Process(air.At(i), 2200.0 + 600.0 * Lfo(*c, t, 0.5), 3.0).band;
    c->out[i] = static_cast<float>(tone + 0.15 * breath);
  }
}

void PaintSpace(SoundCanvas* c) {
  // A swoosh that opens and closes like a passing comet, with a falling tone.
  NoiseSource noise(0x5ACEu);
  StateVariableFilter sweep;
  Phasor tone;
  const double length = c->Frames() / static_cast<double>(kSoundRate);
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double x = t / length;
    const double cutoff = 300.0 + 3800.0 * std::sin(3.14159265 * std::pow(x, 0.7));
    const double swoosh = sweep.Process(noise.Next(), cutoff, 3.5).band;
    const double envelope = SmoothStep(t / 0.5) * (1.0 - SmoothStep((t - 1.4) / (length - 1.5)));
    const double pitch = 200.0 + 1000.0 * ExpDecay(t, 0.6);
    const double fall = 0.25 * SineWave(tone.Next(pitch)) * AttackDecay(t, 0.05, 0.7);
    c->out[i] = static_cast<float>(envelope * swoosh * 1.6 + fall);
  }
  AddReverb(c, 1.8, 0.8, 0.35, 0.45);
}

void PaintCynel(SoundCanvas* c) {
  // A bell on G5 with a faint octave below it.
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    c->out[i] =
        static_cast<float>(StruckBody(t, 784.0, kBell, 0.9) + 0.3 * std::sin(kTwoPi * 392.0 * t) * ExpDecay(t, 0.6));
  }
  AddReverb(c, 1.5, 0.78, 0.3, 0.35);
}

void PaintCynel2(SoundCanvas* c) {
  // A frequency-modulated glass tone on D5 whose brightness dies faster than its body.
  Phasor carrier;
  Phasor modulator;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double index = 0.5 + 2.5 * ExpDecay(t, 0.25);
    const double mod = SineWave(modulator.Next(587.33 * 3.5)) * index;
    const double phase = carrier.Next(587.33) + mod / kTwoPi;
    c->out[i] = static_cast<float>(std::sin(kTwoPi * phase) * AttackDecay(t, 0.004, 0.8));
  }
  AddReverb(c, 1.5, 0.8, 0.3, 0.4);
}

void PaintSeq(SoundCanvas* c) {
  // Sixteen plucked notes of A minor pentatonic, eight a second, with an echo.
  const double notes[] = {220.0, 261.63, 329.63, 440.0,  392.0, 329.63, 293.66, 261.63,
                          220.0, 329.63, 392.0,  523.25, 440.0, 392.0,  329.63, 293.66};
  const double step = 0.125;
  Phasor osc;
  StateVariableFilter pluck;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const int n = SaturatingTrunc(t / step);
    if (n >= 16) {
      c->out[i] = pluck.Process(0.0f, 300.0, 0.9).low;
      continue;
    }
    const double local = t - n * step;
    const double hz = notes[n];
    const double raw = SquareWave(osc.Next(hz), hz / kSoundRate) * AttackDecay(local, 0.003, 0.06);
    const double cutoff = 300.0 + 3000.0 * ExpDecay(local, 0.04);
    c->out[i] = pluck.Process(static_cast<float>(raw), cutoff, 1.2).low;
  }
  AddEcho(c, 0.375, 0.4);
  AddReverb(c, 1.2, 0.7, 0.4, 0.25);
}
