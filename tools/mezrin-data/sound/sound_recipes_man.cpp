// The little man's own sounds in level 1: steps, rungs, jumps and landing.
#include <cmath>

#include "sound/sound_recipes.h"

namespace {

const double kRungRatios[] = {1.0, 1.47, 2.17, 3.05};
const double kRungAmplitudes[] = {1.0, 0.6, 0.4, 0.2};
const Partials kRung = {kRungRatios, kRungAmplitudes, 4};

// A hand closing on a metal rung: a short clink and the rustle of the grip.
void PaintRung(SoundCanvas* c, double hz, double rustleStart, double clinkStart, uint32_t seed) {
  NoiseSource noise(seed);
  StateVariableFilter rustle;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double grip = rustle.Process(noise.Next(), 2600.0, 0.8).band * AttackDecay(t - rustleStart, 0.01, 0.03);
    c->out[i] = static_cast<float>(0.6 * StruckBody(t - clinkStart, hz, kRung, 0.07) + 0.8 * grip);
  }
  AddFootstep(c, clinkStart + 0.01, 0.3, seed + 1);
}

// A springy jump: a tone gliding up from `fromHz` to `toHz` over `glide` seconds.
void PaintChirp(SoundCanvas* c, double fromHz, double toHz, double glide, double vibratoDepth) {
  Phasor osc;
  Phasor vibrato;
  const double length = c->Frames() / static_cast<double>(kSoundRate);
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double x = std::min(1.0, t / glide);
    const double hz = fromHz * std::pow(toHz / fromHz, x) * (1.0 + vibratoDepth * SineWave(vibrato.Next(14.0)));
    const double phase = osc.Next(hz);
    const double voice = 0.7 * SineWave(phase) + 0.3 * TriangleWave(phase);
    const double envelope = std::min(1.0, t / 0.004) * (1.0 - SmoothStep((t - glide * 0.6) / (length - glide * 0.6)));
    c->out[i] = static_cast<float>(voice * envelope);
  }
}

}  // namespace

void PaintWalk(SoundCanvas* c) { AddFootstep(c, 0.0, 1.0, 0x57E9u); }

void PaintWalkCave(SoundCanvas* c) {
  AddFootstep(c, 0.0, 1.0, 0x57E9u);
  AddReverb(c, 2.6, 0.84, 0.25, 0.9);
}

void PaintClimbUp(SoundCanvas* c) { PaintRung(c, 1800.0, 0.0, 0.04, 0xC11Bu); }

void PaintClimbDown(SoundCanvas* c) { PaintRung(c, 1350.0, 0.05, 0.0, 0xD0A1u); }

void PaintJump1(SoundCanvas* c) { PaintChirp(c, 180.0, 540.0, 0.22, 0.0); }

void PaintJump2(SoundCanvas* c) {
  // The apple's power: a higher, wobbling leap with sparkles on top.
  PaintChirp(c, 300.0, 1300.0, 0.28, 0.03);
  const double sparkle[] = {2637.0, 3136.0, 3951.0};
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    double add = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double start = 0.06 + 0.07 * k;
      add += 0.2 * SineWave(sparkle[k] * (t - start)) * AttackDecay(t - start, 0.002, 0.06);
    }
    c->out[i] += static_cast<float>(add);
  }
}

void PaintLand(SoundCanvas* c) {
  // Both feet at once after a fall: a deep thud, a scuff and a little knee rattle.
  NoiseSource noise(0x1A9Du);
  OnePoleLowPass dull;
  Phasor thud;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double pitch = 40.0 + 45.0 * ExpDecay(t, 0.03);
    const double body = SineWave(thud.Next(pitch)) * AttackDecay(t, 0.003, 0.08);
    const double dust = dull.Process(noise.Next(), 900.0) * AttackDecay(t, 0.002, 0.06);
    c->out[i] = static_cast<float>(body + 2.5 * dust);
  }
  AddFootstep(c, 0.03, 0.35, 0x1A9Eu);
}
