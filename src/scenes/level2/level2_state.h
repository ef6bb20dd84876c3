// Level 2's state record, its pictures and tables, and the records of its
// rocks and gate pieces.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/image.h"
#include "gfxlib/triangles.h"
#include "scenes/level2/level2_shapes.h"

constexpr float kPi = 3.141592653f;
constexpr float kTwoPi = 2.0f * kPi;

constexpr int kRockCount = 40;
constexpr int kRockKinds = 10;
constexpr int kGatePieces = 4;

// The rock world wraps at 3072 x 2048, the gate pieces' at 2048 x 1536; the
// screen shows (0, 0) to (800, 600) of both.
constexpr float kRockWorldHalfWidth = 1536.0f;
constexpr float kRockWorldHalfHeight = 1024.0f;
constexpr float kPieceWorldHalfWidth = 1024.0f;
constexpr float kPieceWorldHalfHeight = 768.0f;

// The sphere table: a window twice the screen's size, with spare rows below
// so that a displaced look-up from the bottom rows stays inside it.
constexpr int kSphereColumns = 1600;
constexpr int kSphereRows = 1200;
constexpr int kSphereSpareRows = 16;
constexpr int kSphereEntries = kSphereColumns * (kSphereRows + kSphereSpareRows);

struct Rock {
  float x;  // world position
  float y;
  float vx;  // pixels per 10 ms
  float vy;
  float angle;
  float spin;
  uint8_t kind;            // 0..9: picture and arc colours
  int32_t bounceCooldown;  // ms before the shield can throw it back again
};

struct GatePiece {
  float x;
  float y;
  float vx;  // pixels per 10 ms, 1 to 2 on each axis
  float vy;
  bool collected;
  float scale;
  float angle;
  float spin;
};

// The ship's flames and the open gate's flashing pieces are rewritten before
// every draw, so each has its own list.
constexpr int kRearFlameWords = static_cast<int>(std::size(RearFlameShape));
constexpr int kFrontFlameWords = static_cast<int>(std::size(FrontFlameShape));
constexpr int kFlashingPieceWords = static_cast<int>(std::size(FlashingPieceShape));

struct Level2State {
  float shipX;
  float shipY;
  float turnRate;
  float heading;  // 0 = nose up
  float thrust;   // speed is thrust * 0.05 px/ms
  float shipScale;
  bool hit;
  int32_t hitTimer;
  bool jetsOffPending;
  float pushX;  // velocity of the rock that hit
  float pushY;
  bool shieldOn;
  int32_t shieldElapsed;
  int32_t shieldDuration;
  float shieldPhase;
  float gateSpread;  // 0: the gate is open
  float gateAngle;
  float gateZoom;
  bool gateComplete;
  float bgOrbit;
  float bgTwist;
  int32_t bgCentreX;
  int32_t bgCentreY;
  // What point-to-fly steering last set, before a hit's push: the push is
  // added to these afresh in every pass instead of piling up.
  float steerThrust;
  float steerTurnRate;

  Rock rocks[kRockCount];
  GatePiece pieces[kGatePieces];

  TriangleShape rearFlame[kRearFlameWords];
  TriangleShape frontFlame[kFrontFlameWords];
  TriangleShape flashingPiece[kFlashingPieceWords];
};

struct Level2Images {
  Image background;       // the panorama, 2048 pixels a row
  Image backgroundAlpha;  // one byte a screen pixel, halved at load: the panorama's weight
  Image rocks[kRockKinds];
  Image rockAlpha[kRockKinds];
  Image stargateGlow;
  Image stargateGlowAlpha;
  Image stargate;
  Image stargateAlpha;
  // Made once at load: each entry of the sphere table as an index into the
  // panorama, and the panorama pixel it stands for, so that the sky passes
  // read one table instead of two.
  uint32_t* sphereTable;
  uint32_t* skyPixels;
  // True once the alpha picture was found usable (one byte a pixel, a whole
  // screen): otherwise the blend gives the panorama no weight.
  bool alphaUsable;
};

extern Level2State Level2;
extern Level2Images Level2Pictures;
extern int32_t DisplacementTable[256];
