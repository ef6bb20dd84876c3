// The building blocks the pack's sounds are made of: oscillators, noise,
// envelopes, filters and a small room reverb, all in mono floats at one rate.
// Nothing here is random in the game's sense: the noise is a private,
// fixed-seed generator, so the pack comes out the same every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSoundRate = 44100;

using Samples = std::vector<float>;

// Whole frames in `seconds`, rounded down.
int SecondsToFrames(double seconds);

// What a sound recipe paints into. A looping sound is painted over several
// copies of its period with every source repeating exactly once per period,
// so the filters and the reverb settle into the loop and the last copy joins
// its own start without a seam.
struct SoundCanvas {
  int period = 0;  // frames of one loop, 0 for a one-shot
  Samples out;     // the frames to paint

  int Frames() const { return static_cast<int>(out.size()); }
  // Seconds into the sound, wrapped to the loop for a looping sound.
  double Seconds(int frame) const;
  // The nearest frequency with a whole number of cycles per loop (at least
  // one), unchanged for a one-shot.
  double Snap(double hz) const;
  // Frames per loop, or of the whole one-shot.
  int Span() const { return period > 0 ? period : Frames(); }
};

// A private xorshift generator; values in -1..1.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  float Next();
  // 0 .. n-1
  int Below(int n);

 private:
  uint32_t state_;
};

// White noise that repeats with the canvas (one period long for a loop), read
// with `At(frame)`.
class NoiseTable {
 public:
  NoiseTable(const SoundCanvas& canvas, uint32_t seed);
  float At(int frame) const { return values_[static_cast<size_t>(frame) % values_.size()]; }

 private:
  Samples values_;
};

// A phase in 0..1 that advances by hz / rate per call.
class Phasor {
 public:
  explicit Phasor(double startPhase = 0.0) : phase_(startPhase) {}
  double Next(double hz);
  double Phase() const { return phase_; }

 private:
  double phase_;
};

double SineWave(double phase);
// Band-limited (poly-BLEP) saw and square for a phase and its per-frame step.
double SawWave(double phase, double step);
double SquareWave(double phase, double step);
double TriangleWave(double phase);

// Envelopes over seconds.
double ExpDecay(double t, double seconds);                  // 1 at t = 0, 1/e after `seconds`
double AttackDecay(double t, double attack, double decay);  // linear rise, then exponential fall
double Ramp(double t, double start, double end);            // 0 before start, 1 after end, linear between
double SmoothStep(double x);                                // 0..1 -> 0..1, flat at both ends

// Topology-preserving state-variable filter: stays stable while its cutoff
// moves every frame, which the sweeps and wind need.
class StateVariableFilter {
 public:
  struct Output {
    float low, band, high;
  };
  Output Process(float in, double cutoffHz, double q);

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePoleLowPass {
 public:
  float Process(float in, double cutoffHz);

 private:
  double state_ = 0.0;
};

// A small Schroeder room: parallel damped combs into series all-passes.
// `size` scales the delays (1.0 is a room of a few metres, 2.5 a cave).
class Reverb {
 public:
  Reverb(double size, double feedback, double damping);
  float Process(float in);

 private:
  struct Line {
    std::vector<float> buffer;
    size_t pos = 0;
    float filter = 0.0f;
  };
  std::vector<Line> combs_;
  std::vector<Line> allpasses_;
  double feedback_;
  double damping_;
};

// Scales the samples so their largest magnitude is `peak`; silence stays silent.
void NormalisePeak(Samples* samples, double peak);
// Short linear fades at both ends, so a one-shot starts and stops without a click.
void FadeEdges(Samples* samples, int fadeInFrames, int fadeOutFrames);
float PeakOf(const Samples& samples);
