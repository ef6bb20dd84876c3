/*
 * Scatters the gate's pieces around the world, lets the ship gather them, then opens the gate and
 * leaves the scene through it. All progress lives in the shared Level2 state, so ResetGate has to
 * run before the rest. CollectPieces marks the pieces the ship touches, and DrawGate, besides
 * drawing, sets gateComplete once every piece is marked. Only then does UpdateGate count
 * gateSpread down to 0, which opens the gate; a ship at the centre then starts gateZoom growing,
 * and at 12 the next scene is requested.
 */
#include "scenes/level2/level2_gate.h"

#include <cmath>
#include <cstring>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/alpha_images.h"
#include "gfxlib/image_files.h"
#include "gfxlib/triangles.h"
#include "scenes/level2/level2_files.h"
#include "scenes/level2/level2_rocks.h"
#include "scenes/level2/level2_ship.h"

namespace {

// UpdateGate multiplies this by 0.025 per millisecond, which gives about 1.571 radians a second, a
// quarter turn.
constexpr float kPieceSpin = 0.06283186f;

// How long a visitor may be left waiting for a piece, and the margin inside
// the screen it has to reach so that the ship can meet it.
constexpr int32_t kReachWaitMs = 100000;
constexpr int32_t kReachStepMs = 100;
constexpr float kReachMargin = 60.0f;
// Enough draws that a path into reach is all but certain; after them the
// last draw stands.
constexpr int kVelocityAttempts = 32;

// A piece's start on one axis: anywhere in the world but over the screen.
float PieceStart(int32_t screenSize, int32_t shift) {
  int32_t v = NextRandom() % 4096 - 2048;
  // With a size of 800 and a shift of 600, 0 to 399 becomes -600 to -201 and 400 to 799 becomes
  // 1000 to 1399.
  if (v >= 0 && v < screenSize / 2)
    v -= shift;
  else if (v >= screenSize / 2 && v < screenSize)
    v += shift;
  return static_cast<float>(v);
}

// 1 to 2 pixels per 10 ms, either way.
float PieceSpeed() {
  float v = RandomUnitSpeed();
  return v >= 0.0f ? v + 1.0f : v - 1.0f;
}

void DrawPiece(const TriangleShape* shape, const GatePiece& piece, int32_t x, int32_t y, float angle) {
  DrawTriangleShape(shape, 4, 4, piece.scale, x, y, angle);
}

}  // namespace

// Plays the flight ahead in 100 ms steps, with the same 0.1 factor and wrapping as UpdateGate;
// change one and the other must follow. At 2 pixels per 10 ms a step covers 20 pixels an axis, far
// less than the 680 by 480 area tested. The starting position counts too.
bool PieceComesIntoReach(float x, float y, float vx, float vy) {
  const float step = static_cast<float>(kReachStepMs) * 0.1f;
  for (int32_t t = 0; t <= kReachWaitMs; t += kReachStepMs) {
    if (x >= kReachMargin && x < 800.0f - kReachMargin && y >= kReachMargin && y < 600.0f - kReachMargin) return true;
    x = WrapWorld(x + vx * step, kPieceWorldHalfWidth);
    y = WrapWorld(y + vy * step, kPieceWorldHalfHeight);
  }
  return false;
}

void LoadGateImages() {
  Level2Images& p = Level2Pictures;
  LoadPictureWithAlpha(kLevel2StargateGlow, &p.stargateGlow, &p.stargateGlowAlpha);
  LoadPictureWithAlpha(kLevel2Stargate, &p.stargate, &p.stargateAlpha);
}

void ResetGate() {
  for (int i = 0; i < kGatePieces; ++i) {
    GatePiece& piece = Level2.pieces[i];
    piece.x = PieceStart(800, 600);
    piece.y = PieceStart(600, 450);
    piece.vx = PieceSpeed();
    piece.vy = PieceSpeed();
    // The start stays fixed and only the velocity is drawn again. The attempt count is tested
    // first, so the 32nd draw is kept without being played ahead.
    for (int attempt = 1; attempt < kVelocityAttempts && !PieceComesIntoReach(piece.x, piece.y, piece.vx, piece.vy);
         ++attempt) {
      piece.vx = PieceSpeed();
      piece.vy = PieceSpeed();
    }
    piece.angle = 0.0f;
    piece.spin = i % 2 == 0 ? kPieceSpin : -kPieceSpin;
    piece.scale = 5.0f;
    piece.collected = false;
  }
  Level2.gateSpread = 6.0f;
  Level2.gateAngle = 0.0f;
  Level2.gateComplete = false;
  Level2.gateZoom = 1.0f;
}

void CollectPieces() {
  for (GatePiece& piece : Level2.pieces) {
    if (piece.collected) continue;
    // Each distance loses its fraction before the test: offsets of 10.9 and 21.9 count as 10 and
    // 21, about 23.3, and collect the piece. Widening to 64 bits keeps the absolute value of the
    // lowest 32-bit number in range.
    const double dx = std::abs(static_cast<int64_t>(SaturatingTrunc(piece.x - Level2.shipX)));
    const double dy = std::abs(static_cast<int64_t>(SaturatingTrunc(piece.y - Level2.shipY)));
    if (std::sqrt(dx * dx + dy * dy) < 24.0) {
      piece.collected = true;
      SoundPlay(kSoundGotgate, 25, 0);
    }
  }
}

void UpdateGate(int32_t dt) {
  const float t = static_cast<float>(dt);
  for (GatePiece& piece : Level2.pieces) {
    if (piece.collected) continue;
    piece.x = WrapWorld(piece.x + piece.vx * t * 0.1f, kPieceWorldHalfWidth);
    piece.y = WrapWorld(piece.y + piece.vy * t * 0.1f, kPieceWorldHalfHeight);
    piece.angle = ReduceTurn(piece.angle + piece.spin * t * 0.025f);
  }
  if (Level2.gateComplete && Level2.gateSpread > 0.0f) {
    // From 6, at 0.002 per millisecond, closing takes 3000 ms.
    Level2.gateSpread -= 0.002f * t;
    // Landing exactly on 0 opens the gate too, with its sounds.
    if (Level2.gateSpread <= 0.0f) {
      // The open state is tested as exactly 0 here and in DrawGate, so an overshoot such as -0.022
      // must be clamped.
      Level2.gateSpread = 0.0f;
      SoundStop(kSoundGateclosing);
      SoundPlay(kSoundGateopenbg, 50, 1);
      SoundPlay(kSoundGateopen, 100, 0);
    }
  }
  if (Level2.gateComplete && Level2.gateSpread == 0.0f) {
    // The gate pictures pulse with half the angle: they repeat after two turns.
    Level2.gateAngle = 2.0f * ReduceTurn((Level2.gateAngle + t * 0.001f * kPi / 2.0f) / 2.0f);
    for (GatePiece& piece : Level2.pieces) {
      piece.scale += 0.002f * t;
      if (piece.scale > 8.0f) piece.scale = 8.0f;
    }
  }
  if (Level2.gateSpread != 0.0f) return;
  // A zoom of exactly 1 means the ship has not entered yet. Entry jumps it to 2, so this branch
  // cannot run again and the entry sound starts once.
  if (Level2.gateZoom == 1.0f) {
    if (Level2.shipX > 390.0f && Level2.shipX < 410.0f && Level2.shipY > 290.0f && Level2.shipY < 310.0f) {
      Level2.gateZoom = 2.0f;
      SoundStop(kSoundGateopenbg);
      SoundPlay(kSoundEnter, 50, 0);
      SoundSetAttributes(kSoundEnter, 20000, 50, 0);
    }
  } else if (Level2.gateZoom >= 12.0f) {
    RequestScene(kSceneIntro);
  } else {
    // Growing from 2 to 12 at 1/170 per millisecond takes 1700 ms.
    Level2.gateZoom += t / 170.0f;
  }
}

void DrawGate() {
  const bool open = Level2.gateSpread == 0.0f;
  const Image* gate = &Level2Pictures.stargate;
  const Image* glow = &Level2Pictures.stargateGlow;
  if (open) {
    // Follows the pieces' growth: the factor is about 0.66 at scale 5 and 1.05 at scale 8, before
    // the zoom.
    const float k = 1.5f * 0.35f * 0.25f * Level2.gateZoom * Level2.pieces[0].scale;
    const float a = Level2.gateAngle;
    const PicturePlace copies[] = {{400, 300, k * std::sin(a / 2.0f), -a},
                                   {400, 300, k * std::cos(a / 2.0f + kPi / 4.0f), -a - kPi / 4.0f}};
    DrawRotatedCopies(gate, copies, 2);
  }
  static constexpr float kCornerX[kGatePieces] = {-1.0f, 1.0f, -1.0f, 1.0f};
  static constexpr float kCornerY[kGatePieces] = {-1.0f, -1.0f, 1.0f, 1.0f};
  static constexpr float kCornerTurn[kGatePieces] = {0.0f, kPi / 2.0f, -kPi / 2.0f, kPi};
  bool all = true;
  for (int i = 0; i < kGatePieces; ++i) {
    const GatePiece& piece = Level2.pieces[i];
    all = all && piece.collected;
    if (!piece.collected) {
      // The 50-pixel margin keeps a piece drawn while its centre is just off the screen.
      if (piece.x > -50.0f && piece.x < 850.0f && piece.y > -50.0f && piece.y < 650.0f) {
        const int32_t x = SaturatingTrunc(piece.x), y = SaturatingTrunc(piece.y);
        DrawRotatedImage(x, y, 1.0f, -piece.angle, glow);
        DrawPiece(PieceShape, piece, x, y, piece.angle);
      }
      continue;
    }
    const TriangleShape* shape = PieceShape;
    if (open) {
      // Copied afresh for each piece so that the constant shape keeps its colours; the one shared
      // buffer must be drawn before the next piece overwrites it.
      std::memcpy(Level2.flashingPiece, FlashingPieceShape, sizeof FlashingPieceShape);
      Level2.flashingPiece[kFlashColourFirst] = NextRandom();
      Level2.flashingPiece[kFlashColourSecond] = NextRandom();
      shape = Level2.flashingPiece;
    }
    // Half the side of the square the pieces sit on: (4 + 6) * 5 = 50 puts piece 0 at (350, 250),
    // and a spread of 0 brings it in to (380, 280).
    const float d = (4.0f + Level2.gateSpread) * piece.scale * Level2.gateZoom;
    DrawPiece(shape, piece, SaturatingTrunc(400.0f + kCornerX[i] * d), SaturatingTrunc(300.0f + kCornerY[i] * d),
              Level2.gateAngle + kCornerTurn[i]);
  }
  if (open) DrawRotatedImage(400, 300, Level2.gateZoom, 2.0f * Level2.gateAngle, glow);
  // The closing sound belongs to the moment the gate becomes complete, not
  // to every frame before the countdown has moved.
  if (all && !Level2.gateComplete) {
    Level2.gateComplete = true;
    SoundStop(kSoundBacksnd);
    SoundPlay(kSoundGateclosing, 100, 0);
  }
}
