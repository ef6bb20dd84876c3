// The intro's state record, its pictures and its star field.
#pragma once

#include <cstdint>

#include "core/image.h"

constexpr int kIntroBands = 8;
constexpr int kIntroPhaseCycle = 384;
constexpr int32_t kIntroFadeTime = 4000;
constexpr int32_t kScrollPeriod = 1802;
constexpr int32_t kScrollHeight = 20;
constexpr int32_t kScrollRow = 580;
constexpr int kStarCount = 800;

struct Star {
  float x;  // start offset from the screen centre, whole numbers
  float y;
  float vx;  // unit direction of flight
  float vy;
  uint32_t birth;  // FrameClock when the star was started
};

// The stars fly on across restarts of the intro; they start afresh when the
// field is first drawn or was not drawn for more than a second.
struct StarField {
  Star stars[kStarCount] = {};
  uint32_t lastPass = 0xFFFFFFFF;  // FrameClock of the last pass that drew the field
  // False until the field was first started: a clock that begins at 0 would
  // otherwise look like a pass one millisecond after the initial lastPass.
  bool started = false;
};

// Everything of the intro that changes while it runs.
struct IntroState {
  int32_t bandPhase[kIntroBands] = {};
  int32_t droneTimer = 0;
  int32_t droneFreq = 44100;
  int32_t spaceTimer = 0;
  int32_t chimeTimer = 0;
  int32_t chimeGap = 0;
  int32_t seqTimer = 0;
  int32_t fadeLeft = kIntroFadeTime;
  int32_t pulseTime = 0;
  int32_t warpBand = 0;
  int32_t scrollPos = 0;
  // Milliseconds not yet turned into a phase or scroll step: a slow band
  // advances one step every dk ms however finely the time is cut up.
  int32_t bandCarry[kIntroBands] = {};
  int32_t scrollCarry = 0;
  // The last master volume the intro set (0..100).
  int32_t masterVolume = 0;
  // The autopilot's: whether it has seen the title up, and the frame clock then.
  bool autopilotSawTitle = false;
  uint32_t autopilotTitleSince = 0;
  StarField starField;  // last: IntroStart leaves it as it is
};

struct IntroPictures {
  Image introPicture;  // the title; its pure black pixels let the trails show
  Image starColours;   // per pixel, the colour-table rows a star is drawn with
  Image revealMask;    // one byte per pixel: the order of the fade-in
  Image scrollStrip;   // the text strip, 1802 pixels per turn, 20 rows
  Image startPicture;  // the background during the fade-in
};

extern IntroState Intro;
extern IntroPictures IntroImages;

// The intro as the program starts it: a fresh state and star field, no
// pictures. The pictures are forgotten, not freed: for tests, whose pictures
// are their own, and before the first load.
void IntroResetScene();
