// Level 1's one-shots: switches, cave doors, key, scrap, apple, the crane arm
// switching off and the rocket launch.
#include <algorithm>
#include <cmath>

#include "sound/sound_recipes.h"

namespace {

const double kKeyRatios[] = {1.0, 2.71, 5.13};
const double kKeyAmplitudes[] = {1.0, 0.5, 0.25};
const Partials kKeyMetal = {kKeyRatios, kKeyAmplitudes, 3};

const double kScrapRatios[] = {1.0, 1.58, 2.33, 3.91, 5.2};
const double kScrapAmplitudes[] = {1.0, 0.8, 0.6, 0.4, 0.25};
const Partials kScrap = {kScrapRatios, kScrapAmplitudes, 5};

// A switch contact: a sharp tick of band-passed noise with a tiny ring.
void AddClick(SoundCanvas* c, double start, double hz, double gain, uint32_t seed) {
  NoiseSource noise(seed);
  StateVariableFilter band;
  const int first = SecondsToFrames(start);
  for (int i = 0; i < SecondsToFrames(0.05) && first + i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double tick = band.Process(noise.Next(), hz * 2.5, 2.0).band * AttackDecay(t, 0.0005, 0.003);
    const double ring = SineWave(hz * t) * AttackDecay(t, 0.0005, 0.012);
    c->out[first + i] += static_cast<float>(gain * (2.0 * tick + 0.5 * ring));
  }
}

}  // namespace

void PaintButton1(SoundCanvas* c) {
  AddClick(c, 0.0, 1500.0, 1.0, 0xB071u);
  AddClick(c, 0.075, 1900.0, 0.6, 0xB072u);
}

void PaintButton2(SoundCanvas* c) {
  // A heavier lever: a clunk, a metal ring and a confirming beep.
  AddClick(c, 0.0, 700.0, 1.0, 0xB073u);
  Phasor beep;
  StateVariableFilter soft;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double tone =
        SquareWave(beep.Next(988.0), 988.0 / kSoundRate) * Ramp(t, 0.06, 0.065) * (1.0 - Ramp(t, 0.17, 0.2));
    c->out[i] += static_cast<float>(0.25 * soft.Process(static_cast<float>(tone), 2500.0, 0.7).low +
                                    0.3 * SineWave(600.0 * t) * AttackDecay(t, 0.001, 0.05));
  }
}

void PaintCaveDoors(SoundCanvas* c) {
  // Heavy stone doors sliding apart: grinding rumble, then the stop.
  NoiseSource noise(0xCA7Eu);
  OnePoleLowPass grind;
  OnePoleLowPass roughness;
  Phasor rumble;
  const double length = FrameSeconds(c->Frames());
  const double stop = length - 0.9;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double rough = 0.6 + 0.4 * roughness.Process(noise.Next(), 12.0) * 8.0;
    const double slide = SmoothStep(t / 0.3) * (1.0 - SmoothStep((t - stop + 0.1) / 0.1));
    const double stone = grind.Process(noise.Next(), 260.0) * rough * slide;
    const double low = SineWave(rumble.Next(42.0 + 6.0 * std::sin(t * 3.0))) * 0.35 * slide;
    const double thud = SineWave(55.0 * (t - stop)) * AttackDecay(t - stop, 0.004, 0.12);
    c->out[i] = static_cast<float>(3.0 * stone + low + thud);
  }
  AddReverb(c, 2.4, 0.82, 0.3, 0.5);
}

void PaintKey(SoundCanvas* c) {
  // A ring of keys: a handful of small bright clinks in a quarter second.
  NoiseSource pick(0x4E11u);
  for (int k = 0; k < 6; ++k) {
    const double start = 0.01 + pick.Below(240) / 1000.0;
    const double hz = 2400.0 + pick.Below(1500);
    for (int i = SecondsToFrames(start); i < c->Frames(); ++i) {
      c->out[i] += static_cast<float>((0.5 + 0.1 * k) * StruckBody(FrameSeconds(i) - start, hz, kKeyMetal, 0.09));
    }
  }
  AddReverb(c, 0.8, 0.6, 0.4, 0.2);
}

void PaintSrot(SoundCanvas* c) {
  // The scrap heap coming down: a crash, then clangs thinning out, and rattle.
  NoiseSource pick(0x5C0Au);
  for (int k = 0; k < 16; ++k) {
    const double start = 1.8 * std::pow(k / 16.0, 1.6) + pick.Below(60) / 1000.0;
    const double hz = 180.0 + pick.Below(700);
    const double gain = 1.0 - 0.045 * k;
    const double decay = 0.12 + pick.Below(250) / 1000.0;
    for (int i = SecondsToFrames(start); i < c->Frames(); ++i) {
      c->out[i] += static_cast<float>(gain * StruckBody(FrameSeconds(i) - start, hz, kScrap, decay));
    }
  }
  NoiseSource noise(0x5C0Bu);
  StateVariableFilter rattle;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double gate = noise.Next() > 0.6f ? 1.0 : 0.2;
    c->out[i] +=
        static_cast<float>(rattle.Process(noise.Next(), 3000.0, 1.0).band * gate * 1.5 * AttackDecay(t, 0.005, 0.7));
  }
  AddReverb(c, 1.2, 0.7, 0.4, 0.3);
}

void PaintApple(SoundCanvas* c) {
  // Two crisp bites.
  NoiseSource noise(0xA991u);
  StateVariableFilter crunch;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double bites = AttackDecay(t, 0.003, 0.05) + 0.8 * AttackDecay(t - 0.17, 0.003, 0.06);
    const double grain = noise.Next() * noise.Next() * 2.0;
    c->out[i] = static_cast<float>(crunch.Process(static_cast<float>(grain), 2200.0, 0.8).band * bites * 3.0);
  }
}

void PaintArmOff(SoundCanvas* c) {
  // The crane's power is cut: a relay clunk, then the motor whine runs down.
  AddClick(c, 0.0, 500.0, 1.2, 0xA4A0u);
  Phasor motor;
  StateVariableFilter closing;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double hz = 40.0 + 400.0 * ExpDecay(t, 0.35);
    const double saw = SawWave(motor.Next(hz), hz / kSoundRate);
    const double fade = 1.0 - SmoothStep(t / length);
    c->out[i] += static_cast<float>(
        0.6 * closing.Process(static_cast<float>(saw), 200.0 + 2500.0 * ExpDecay(t, 0.4), 1.5).low * fade);
  }
}

void PaintLaunch(SoundCanvas* c) {
  // Six seconds from ignition to lift-off, in step with the rocket's shaking:
  // hiss, light rumble, heavy rumble, then the roar leaving upwards.
  NoiseSource noise(0x1A0Cu);
  StateVariableFilter roar;
  OnePoleLowPass shake;
  Phasor rumble;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double power = SmoothStep(t / 5.0);
    const double cutoff = 250.0 + 2300.0 * power;
    const double flame = roar.Process(noise.Next(), cutoff, 0.7).low;
    const double shaking = 1.0 + 2.0 * Ramp(t, 1.5, 3.0) * shake.Process(noise.Next(), 8.0) * 6.0;
    const double low = SineWave(rumble.Next(38.0 + 14.0 * power)) * (0.2 + 0.6 * Ramp(t, 1.5, 3.0));
    const double away = 1.0 - SmoothStep((t - (length - 0.9)) / 0.9);
    const double ignition = 0.3 * std::min(1.0, t / 0.05);
    c->out[i] =
        static_cast<float>((flame * (ignition + 1.2 * power) * 2.0 + low * std::clamp(shaking, 0.0, 3.0) * 0.5) * away);
  }
}
