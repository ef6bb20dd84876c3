// Level 2's sounds: the space background, the ship's thrusters and shield,
// the rocks' arcs and impacts, and the star gate from pieces to fly-in.
#include <cmath>

#include "sound/sound_recipes.h"

namespace {

const double kBrightRatios[] = {1.0, 2.0, 3.01, 4.2};
const double kBrightAmplitudes[] = {1.0, 0.4, 0.2, 0.1};
const Partials kBright = {kBrightRatios, kBrightAmplitudes, 4};

// A jet of gas: band-passed noise over a low rumble, fluttering at `flutterHz`.
// The game raises its playback rate with the thrust.
void PaintThruster(SoundCanvas* c, double bandHz, double q, double flutterHz, double rumbleGain, uint32_t seed) {
  NoiseTable noise(*c, seed);
  StateVariableFilter jet;
  OnePoleLowPass low1, low2;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    const double hiss = jet.Process(noise.At(i), bandHz, q).band;
    const double rumble = low2.Process(low1.Process(noise.At(i + 7919), 140.0), 140.0) * 6.0;
    const double flutter = 0.85 + 0.15 * Lfo(*c, t, flutterHz);
    c->out[i] = static_cast<float>((hiss + rumbleGain * rumble) * flutter);
  }
}

// Sines on `freqs` (snapped to the loop), each breathing at its own slow rate.
void PaintChordPad(SoundCanvas* c, const double* freqs, int count, double breathHz) {
  for (int k = 0; k < count; ++k) {
    const double hz = c->Snap(freqs[k]);
    Phasor osc(0.17 * k);
    for (int i = 0; i < c->Frames(); ++i) {
      const double t = c->Seconds(i);
      const double breath = 0.65 + 0.35 * Lfo(*c, t, breathHz * (k + 1), 0.21 * k);
      c->out[i] += static_cast<float>(breath * SineWave(osc.Next(hz)) / count);
    }
  }
}

}  // namespace

void PaintElectricity(SoundCanvas* c) {
  // An arc between two rocks: an unsteady 100 Hz buzz full of crackle.
  NoiseTable noise(*c, 0xE1ECu);
  NoiseTable sparks(*c, 0xE1EDu);
  OnePoleLowPass unsteady;
  StateVariableFilter snap;
  Phasor buzz;
  const double hz = c->Snap(100.0);
  for (int i = 0; i < c->Frames(); ++i) {
    const double strength = 0.5 + 4.0 * std::fabs(unsteady.Process(noise.At(i), 25.0));
    const double tone = SawWave(buzz.Next(hz), hz / kSoundRate) * std::min(strength, 1.5);
    const double crack = sparks.At(i) > 0.97f ? 1.0 : 0.0;
    const double crackle = snap.Process(static_cast<float>(crack * noise.At(i + 101)), 3200.0, 1.5).band;
    c->out[i] = static_cast<float>(0.4 * tone + 1.2 * crackle);
  }
}

void PaintBang(SoundCanvas* c) {
  // A rock hitting the ship. The game holds it for 400 ms and then stops it,
  // so it has died away by then and is never long enough to start over.
  NoiseSource noise(0xBA46u);
  StateVariableFilter blast;
  Phasor thump;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double cutoff = 200.0 + 5000.0 * ExpDecay(t, 0.05);
    const double burst = blast.Process(noise.Next(), cutoff, 0.8).low * AttackDecay(t, 0.001, 0.06);
    const double body = SineWave(thump.Next(45.0 + 50.0 * ExpDecay(t, 0.04))) * AttackDecay(t, 0.002, 0.07);
    c->out[i] = static_cast<float>(1.5 * burst + body);
  }
}

void PaintShield(SoundCanvas* c) {
  // The shield's energy: a beating fifth pulsing four times a second, with a
  // shimmer that sweeps through it.
  const double freqs[] = {c->Snap(220.0), c->Snap(330.5), c->Snap(440.0)};
  Phasor osc[3];
  NoiseTable noise(*c, 0x5E1Du);
  StateVariableFilter shimmer;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    double tone = 0.0;
    for (int k = 0; k < 3; ++k) tone += SineWave(osc[k].Next(freqs[k])) / (k + 1.5);
    const double pulse = 0.7 + 0.3 * Lfo(*c, t, 4.0);
    const double sheen = shimmer.Process(noise.At(i), 3000.0 + 1500.0 * Lfo(*c, t, 0.5), 6.0).band;
    c->out[i] = static_cast<float>(tone * pulse + 0.2 * sheen);
  }
}

void PaintGotGate(SoundCanvas* c) {
  // A gate piece collected: three bright notes rising, C E G.
  const double notes[] = {1046.5, 1318.5, 1568.0};
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) sum += StruckBody(t - 0.08 * k, notes[k], kBright, 0.35);
    c->out[i] = static_cast<float>(sum);
  }
  AddReverb(c, 1.6, 0.78, 0.3, 0.4);
}

void PaintBackSnd(SoundCanvas* c) {
  // Deep space: a dark low chord and a cold wind swelling once per loop.
  const double chord[] = {41.25, 61.875, 82.5, 123.75};
  PaintChordPad(c, chord, 4, 0.125);
  NoiseTable noise(*c, 0xBAC5u);
  StateVariableFilter wind;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    const double cutoff = 500.0 + 300.0 * Lfo(*c, t, 0.125, 0.5);
    const double swell = 0.5 + 0.5 * Lfo(*c, t, 0.125, 0.75);
    c->out[i] += static_cast<float>(0.4 * swell * wind.Process(noise.At(i), cutoff, 2.0).band);
  }
  AddReverb(c, 2.2, 0.8, 0.4, 0.4);
}

void PaintGotShield(SoundCanvas* c) {
  // A power-up: a square sweeping up three octaves as its filter opens.
  Phasor osc[2];
  StateVariableFilter opening;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double hz = 200.0 * std::pow(8.0, std::min(1.0, t / 0.45));
    const double voice =
        SquareWave(osc[0].Next(hz), hz / kSoundRate) + SquareWave(osc[1].Next(hz * 1.006), hz / kSoundRate);
    const double cutoff = 400.0 + 5000.0 * std::min(1.0, t / 0.45);
    const double envelope = std::min(1.0, t / 0.01) * (1.0 - SmoothStep((t - 0.35) / (length - 0.35)));
    c->out[i] = static_cast<float>(0.5 * opening.Process(static_cast<float>(voice), cutoff, 2.0).low * envelope);
  }
}

void PaintGateClosing(SoundCanvas* c) {
  // The four pieces closing in for three seconds: five saws gliding from a
  // wide cluster into unison while a noise riser climbs.
  const double offsets[] = {-30.0, -14.0, 0.0, 11.0, 27.0};
  Phasor osc[5];
  NoiseSource noise(0x6A7Eu);
  StateVariableFilter riser;
  StateVariableFilter tone;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double closing = SmoothStep(t / 3.0);
    double saws = 0.0;
    for (int k = 0; k < 5; ++k) {
      const double hz = 220.0 + offsets[k] * (1.0 - closing);
      saws += SawWave(osc[k].Next(hz), hz / kSoundRate) / 5.0;
    }
    const double voiced = tone.Process(static_cast<float>(saws), 600.0 + 2400.0 * closing, 1.2).low;
    const double air = riser.Process(noise.Next(), 500.0 + 5000.0 * closing, 3.0).band;
    const double envelope = (0.3 + 0.7 * closing) * (1.0 - SmoothStep((t - 3.0) / (length - 3.0)));
    c->out[i] = static_cast<float>((voiced + 0.5 * air) * envelope);
  }
}

void PaintGateOpenBg(SoundCanvas* c) {
  // The open gate: a bright A major chord shimmering while it waits.
  const double chord[] = {220.0, 277.25, 329.75, 440.0, 554.5};
  PaintChordPad(c, chord, 5, 0.25);
  NoiseTable noise(*c, 0x6A70u);
  StateVariableFilter sparkle;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = c->Seconds(i);
    c->out[i] += static_cast<float>(0.12 * sparkle.Process(noise.At(i), 6000.0 + 2000.0 * Lfo(*c, t, 0.5), 8.0).band);
  }
}

void PaintAirFront(SoundCanvas* c) { PaintThruster(c, 900.0, 0.7, 12.0, 0.8, 0xA1F0u); }

void PaintAirBack(SoundCanvas* c) { PaintThruster(c, 1800.0, 1.0, 9.0, 0.4, 0xA1B0u); }

void PaintBounce(SoundCanvas* c) {
  // A rock glancing off the shield: a springy metallic boing.
  Phasor osc;
  Phasor ring;
  Phasor wobble;
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double hz = 300.0 + 300.0 * std::min(1.0, t / 0.03) + 25.0 * SineWave(wobble.Next(18.0)) * Ramp(t, 0.03, 0.1);
    const double voice = SineWave(osc.Next(hz)) + 0.3 * SineWave(ring.Next(hz * 2.41));
    c->out[i] = static_cast<float>(voice * AttackDecay(t, 0.002, 0.09));
  }
}

void PaintGateOpen(SoundCanvas* c) {
  // The gate opening: a swelling chord with a rising whoosh and a bell on top.
  const double chord[] = {220.0, 329.63, 440.0, 554.37, 659.26};
  Phasor osc[5];
  NoiseSource noise(0x6A71u);
  StateVariableFilter whoosh;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) sum += SineWave(osc[k].Next(chord[k] * (1.0 + 0.002 * k))) / 5.0;
    const double swell = SmoothStep(t / 0.8) * (1.0 - SmoothStep((t - 1.2) / (length - 1.2)));
    const double air = whoosh.Process(noise.Next(), 800.0 + 4000.0 * SmoothStep(t / 1.5), 2.5).band;
    const double bell = 0.5 * StruckBody(t - 0.7, 1760.0, kBright, 0.6);
    c->out[i] = static_cast<float>((sum + 0.4 * air) * swell + bell);
  }
  AddReverb(c, 2.0, 0.8, 0.3, 0.4);
}

void PaintEnter(SoundCanvas* c) {
  // The ship flying into the gate. The game plays it at 20,000 Hz, a little
  // under half speed, for the 1.7 s of the fly-in, and stops it when the
  // intro starts; so it is made bright, quick and short (it lasts the fly-in
  // at that rate), and lands as a deep rising rush that swells to the end of
  // the zoom and has died away before it is cut.
  Phasor osc;
  NoiseSource noise(0xE47Eu);
  StateVariableFilter rush;
  const double length = FrameSeconds(c->Frames());
  for (int i = 0; i < c->Frames(); ++i) {
    const double t = FrameSeconds(i);
    const double x = t / length;
    const double hz = 400.0 * std::pow(4.0, SmoothStep(x));
    const double tone = 0.5 * SineWave(osc.Next(hz)) + 0.2 * SineWave(osc.Phase() * 3.0);
    const double air = rush.Process(noise.Next(), 500.0 + 6000.0 * SmoothStep(x), 2.0).band;
    const double envelope =
        SmoothStep(t / 0.05) * (0.45 + 0.55 * SmoothStep(x / 0.7)) * (1.0 - SmoothStep((x - 0.72) / 0.26));
    c->out[i] = static_cast<float>((tone + 0.8 * air) * envelope);
  }
  AddReverb(c, 0.6, 0.7, 0.25, 0.3);
}
