// Level 1's loops: the building and the cave, and the machines whose volume
// rises as the man comes near them. Every source repeats once per loop (see
// SoundCanvas), so each loop joins itself without a click.
#include <cmath>

#include "sound/sound_recipes.h"

namespace {

const double kClackRatios[] = {1.0, 2.3, 3.7};
const double kClackAmplitudes[] = {1.0, 0.5, 0.3};
const Partials kClack = {kClackRatios, kClackAmplitudes, 3};

// Time since the latest of evenly spaced ticks, `perLoop` of them per loop.
double SinceTick(const SoundCanvas& c, double t, int perLoop) {
  const double spacing = static_cast<double>(c.Span()) / kSoundRate / perLoop;
  return std::fmod(t, spacing);
}

// An electric motor: a saw hum on `hz` under a thin whine, with a rattle.
void PaintMotor(SoundCanvas* c, double hz, double whineHz, double rattleHz, uint32_t seed) {
  const double hum = c->Snap(hz);
  const double whine = c->Snap(whineHz);
  Phasor humOsc;
  Phasor whineOsc;
  NoiseTable noise(*c, seed);
  StateVariableFilter body;
  StateVariableFilter grit;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    const double saw = body.Process(static_cast<float>(SawWave(humOsc.Next(hum), hum / kSoundRate)), 700.0, 1.2).low;
    const double wobble = 1.0 + 0.004 * Lfo(*c, t, 3.0);
    const double thin = SineWave(whineOsc.Next(whine * wobble)) * 0.12;
    const double rattleGate = 0.5 + 0.5 * Lfo(*c, t, rattleHz);
    const double rattle = grit.Process(noise.At(i), 1800.0, 1.0).band * rattleGate * rattleGate * 0.5;
    c->out[i] = static_cast<float>(saw + thin + rattle);
  }
}

}  // namespace

void PaintOscSound(SoundCanvas* c) {
  // The path scope's mains hum: 50 Hz with its harmonics, beating gently.
  Phasor osc[4];
  const double freqs[] = {c->Snap(50.0), c->Snap(100.5), c->Snap(150.0), c->Snap(250.0)};
  const double gains[] = {0.6, 0.35, 0.2, 0.08};
  for (int i = 0; i < c->Frames(); ++i) {
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += gains[k] * SineWave(osc[k].Next(freqs[k]));
    c->out[i] = static_cast<float>(sum);
  }
}

void PaintBgLoop(SoundCanvas* c) {
  // The building's room tone: dark rumble, ventilation and a distant clank.
  NoiseTable noise(*c, 0xB610u);
  NoiseTable hiss(*c, 0xB611u);
  OnePoleLowPass dark1, dark2;
  StateVariableFilter vent;
  Phasor mains;
  const double clankAt = 2.5;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    const double rumble = dark2.Process(dark1.Process(noise.At(i), 180.0), 180.0) * 4.0;
    const double air = vent.Process(hiss.At(i), 800.0, 0.8).band * (0.6 + 0.4 * Lfo(*c, t, 0.25));
    const double hum = 0.08 * SineWave(mains.Next(c->Snap(60.0)));
    const double clank = 0.3 * StruckBody(t - clankAt, 420.0, kClack, 0.15);
    c->out[i] = static_cast<float>(rumble + 0.35 * air + hum + clank);
  }
  AddReverb(c, 1.6, 0.75, 0.4, 0.4);
}

void PaintBgCaveLoop(SoundCanvas* c) {
  // The cave: a hollow wind and a few drips echoing far away.
  NoiseTable noise(*c, 0xCAF3u);
  StateVariableFilter wind;
  const double drips[] = {1.1, 3.7, 4.3, 6.2};
  const double dripHz[] = {1300.0, 1100.0, 1550.0, 1250.0};
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    const double cutoff = 380.0 + 160.0 * Lfo(*c, t, 0.125) + 80.0 * Lfo(*c, t, 0.375, 0.2);
    const double gust = 0.7 + 0.3 * Lfo(*c, t, 0.25, 0.6);
    double drip = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double d = t - drips[k];
      if (d < 0.0 || d > 0.1) continue;
      // A drop's plink glides upwards as its bubble closes.
      drip += SineWave(dripHz[k] * d * (1.0 + 6.0 * d)) * AttackDecay(d, 0.001, 0.02);
    }
    c->out[i] = static_cast<float>(wind.Process(noise.At(i), cutoff, 1.8).band * gust + 0.5 * drip);
  }
  AddReverb(c, 2.8, 0.86, 0.25, 0.8);
}

void PaintNoise(SoundCanvas* c) {
  // The video screens' static: bright hiss, crackle and a touch of mains buzz.
  NoiseTable noise(*c, 0x57A7u);
  NoiseTable sparks(*c, 0x57A8u);
  StateVariableFilter shape;
  Phasor buzz;
  for (int i = 0; i < c->Frames(); ++i) {
    const double hiss = shape.Process(noise.At(i), 5000.0, 0.6).band;
    const double crackle = sparks.At(i) > 0.995f ? sparks.At(i + 1) * 2.0 : 0.0;
    const double hz = c->Snap(50.0);
    const double hum = 0.06 * SawWave(buzz.Next(hz), hz / kSoundRate);
    c->out[i] = static_cast<float>(hiss + 0.4 * crackle + hum);
  }
}

void PaintElevator(SoundCanvas* c) { PaintMotor(c, 100.0, 820.0, 25.0, 0xE1E1u); }

void PaintElevator2(SoundCanvas* c) {
  // A slower, heavier lift whose cable clicks over a pulley twice a second.
  PaintMotor(c, 75.0, 610.0, 17.0, 0xE1E2u);
  for (int i = 0; i < c->Frames(); ++i) {
    c->out[i] += static_cast<float>(0.35 * StruckBody(SinceTick(*c, c->Seconds(i), 4), 900.0, kClack, 0.03));
  }
}

void PaintEscalator(SoundCanvas* c) {
  // Steps clacking past four times a second over the drive's hum and chain.
  PaintMotor(c, 120.0, 1000.0, 40.0, 0xE5CAu);
  for (int i = 0; i < c->Frames(); ++i) {
    const double since = SinceTick(*c, c->Seconds(i), 8);
    c->out[i] += static_cast<float>(0.5 * StruckBody(since, 650.0, kClack, 0.04));
  }
}
