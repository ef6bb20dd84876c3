// The recipes of the pack's 41 sounds, one painter per sound, and the few
// voices several of them share. Painters fill the whole canvas; the sound
// table decides lengths, looping and level.
#pragma once

#include "sound/synth.h"

constexpr double kTwoPi = 6.28318530717958647692;

// Seconds from the start of a one-shot.
inline double FrameSeconds(int frame) { return frame / static_cast<double>(kSoundRate); }
// A slow sine modulator at `hz`, snapped so a loop holds whole cycles of it.
double Lfo(const SoundCanvas& canvas, double t, double hz, double phase = 0.0);

// A struck metal or glass body: decaying sines at `hz` times each ratio.
struct Partials {
  const double* ratios;
  const double* amplitudes;
  int count;
};
double StruckBody(double t, double hz, const Partials& partials, double decaySeconds);

// Runs the canvas through a room reverb and mixes `wet` of it back in.
void AddReverb(SoundCanvas* canvas, double size, double feedback, double damping, double wet);
// A feedback echo: `delaySeconds` apart, each repeat `feedback` times the last.
void AddEcho(SoundCanvas* canvas, double delaySeconds, double feedback);
// Adds a boot on a hard floor at `start`: a low thump with a short gritty scuff.
void AddFootstep(SoundCanvas* canvas, double start, double gain, uint32_t seed);

// Intro
void PaintLoop(SoundCanvas* c);
void PaintLoop2(SoundCanvas* c);
void PaintSpace(SoundCanvas* c);
void PaintCynel(SoundCanvas* c);
void PaintCynel2(SoundCanvas* c);
void PaintSeq(SoundCanvas* c);

// Level 1: the man
void PaintWalk(SoundCanvas* c);
void PaintWalkCave(SoundCanvas* c);
void PaintClimbUp(SoundCanvas* c);
void PaintClimbDown(SoundCanvas* c);
void PaintJump1(SoundCanvas* c);
void PaintJump2(SoundCanvas* c);
void PaintLand(SoundCanvas* c);

// Level 1: the machines and things
void PaintButton1(SoundCanvas* c);
void PaintButton2(SoundCanvas* c);
void PaintCaveDoors(SoundCanvas* c);
void PaintKey(SoundCanvas* c);
void PaintSrot(SoundCanvas* c);
void PaintApple(SoundCanvas* c);
void PaintArmOff(SoundCanvas* c);
void PaintLaunch(SoundCanvas* c);

// Level 1: loops
void PaintOscSound(SoundCanvas* c);
void PaintBgLoop(SoundCanvas* c);
void PaintBgCaveLoop(SoundCanvas* c);
void PaintNoise(SoundCanvas* c);
void PaintElevator(SoundCanvas* c);
void PaintElevator2(SoundCanvas* c);
void PaintEscalator(SoundCanvas* c);

// Level 2
void PaintElectricity(SoundCanvas* c);
void PaintBang(SoundCanvas* c);
void PaintShield(SoundCanvas* c);
void PaintGotGate(SoundCanvas* c);
void PaintBackSnd(SoundCanvas* c);
void PaintGotShield(SoundCanvas* c);
void PaintGateClosing(SoundCanvas* c);
void PaintGateOpenBg(SoundCanvas* c);
void PaintAirFront(SoundCanvas* c);
void PaintAirBack(SoundCanvas* c);
void PaintBounce(SoundCanvas* c);
void PaintGateOpen(SoundCanvas* c);
void PaintEnter(SoundCanvas* c);
