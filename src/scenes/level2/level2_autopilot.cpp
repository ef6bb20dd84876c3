// The autopilot flies as a tracked visitor in rotate-and-thrust style would:
// it only moves the player position, stepping sideways to turn and forwards
// or back to thrust, and watches where the ship and the pieces are.
#include <algorithm>
#include <cmath>

#include "core/autopilot_keys.h"
#include "core/control_block.h"
#include "core/numeric.h"
#include "scenes/level2/level2.h"
#include "scenes/level2/level2_state.h"

namespace {

// Chasing a piece: it drifts up to 0.28 px/ms, the ship must be faster.
constexpr float kChaseThrust = 30.0f;
constexpr float kMinChaseThrust = 8.0f;
// Homing on the gate: slow enough near the centre that a frame at 60 per
// second lands inside the 19-pixel entry box.
constexpr float kHomeThrust = 24.0f;
// How far a piece must be inside the screen before the ship goes for it.
constexpr float kScreenMargin = 10.0f;

// How hard it steers. Hands that come a reaction late swing the ship past
// every heading they aim for when they turn as hard as the steady ones, so
// they turn gently, thrust only with the nose well on the mark, and less.
struct Touch {
  float turnGain, maxTurn, aimWindow, thrustDivisor, thrustShare;
};
constexpr Touch kSteadyTouch = {4.0f, 1.2f, 0.6f, 4.0f, 1.0f};
constexpr Touch kLateTouch = {0.5f, 0.6f, 0.3f, 8.0f, 1.0f};
// A reaction and a half of a piece's drift, in its own units (0.1 ms).
constexpr float kLateLead = 30.0f;

float WrapPi(float a) {
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a < -kPi) a += kTwoPi;
  return a;
}

bool PieceInView(const GatePiece& piece) {
  return !piece.collected && piece.x >= kScreenMargin && piece.x < 800.0f - kScreenMargin && piece.y >= kScreenMargin &&
         piece.y < 600.0f - kScreenMargin;
}

float DistanceToShip(float x, float y) { return std::hypot(x - Level2.shipX, y - Level2.shipY); }

// The piece to chase: the nearest one in view.
int32_t ChoosePiece() {
  int32_t chosen = -1;
  float best = 0.0f;
  for (int32_t i = 0; i < kGatePieces; ++i) {
    const GatePiece& piece = Level2.pieces[i];
    if (!PieceInView(piece)) continue;
    float d = DistanceToShip(piece.x, piece.y);
    if (chosen < 0 || d < best) {
      chosen = i;
      best = d;
    }
  }
  return chosen;
}

// Stands the visitor where the steering reads the wanted turn rate and thrust.
void StandFor(float turnRate, float thrust) {
  const float cx = static_cast<float>(SaturatingTrunc(PlayerCentre.cx));
  const float cy = static_cast<float>(SaturatingTrunc(PlayerCentre.cy));
  const float steps = turnRate * 304.0f / kPi;
  float px = cx;
  if (steps >= 1.0f) px = cx + 8.0f + std::ceil(steps);
  if (steps <= -9.0f) px = cx + std::floor(steps);
  const float forward = std::floor(thrust);
  float py = cy;
  if (forward >= 1.0f) py = cy - 8.0f - 4.0f * forward;
  // Half a step off the whole number, so that truncation reads the intended one.
  PlayerPosition.x = std::clamp(px, 0.0f, 255.0f) + 0.5f;
  PlayerPosition.y = std::clamp(py, 0.0f, 255.0f) + 0.5f;
}

// Heads for (x, y): turns towards it, and thrusts once the nose points near
// enough, at a thrust that shrinks with the distance.
void FlyTowards(float x, float y, float maxThrust, float minThrust, float stopDistance) {
  const float dx = x - Level2.shipX, dy = y - Level2.shipY;
  const float distance = std::hypot(dx, dy);
  if (distance < stopDistance) {
    StandFor(0.0f, 0.0f);
    return;
  }
  const Touch& touch = AutopilotHandsLate() ? kLateTouch : kSteadyTouch;
  const float error = WrapPi(std::atan2(dx, -dy) - Level2.heading);
  const float turn = std::clamp(error * touch.turnGain, -touch.maxTurn, touch.maxTurn);
  float thrust = 0.0f;
  if (std::fabs(error) < touch.aimWindow)
    thrust = std::clamp(distance / touch.thrustDivisor, minThrust, std::max(minThrust, maxThrust * touch.thrustShare));
  StandFor(turn, thrust);
}

}  // namespace

void Level2Autoplay() {
  if (Level2.gateZoom > 1.0f) {
    StandFor(0.0f, 0.0f);
    return;
  }
  if (Level2.gateComplete) {
    // Wait below the centre while the gate closes and opens, so that the
    // open gate shows before the ship flies in.
    const bool grown = Level2.gateSpread == 0.0f && Level2.pieces[0].scale >= 8.0f;
    if (grown)
      FlyTowards(400.0f, 300.0f, kHomeThrust, 1.0f, 4.0f);
    else
      FlyTowards(400.0f, 380.0f, kHomeThrust, 1.0f, 6.0f);
    return;
  }
  const int32_t target = ChoosePiece();
  if (target < 0) {
    // Nothing in view: wait near the middle, where every entry is close.
    FlyTowards(400.0f, 300.0f, kChaseThrust, 1.0f, 40.0f);
    return;
  }
  const GatePiece& piece = Level2.pieces[target];
  // Aim where the piece will be by the time the ship gets there.
  const float distance = DistanceToShip(piece.x, piece.y);
  // Late hands: where it will be a reaction later, too.
  const float lead = distance / (kChaseThrust * 0.05f) * 0.1f + (AutopilotHandsLate() ? kLateLead : 0.0f);
  FlyTowards(piece.x + piece.vx * lead, piece.y + piece.vy * lead, kChaseThrust, kMinChaseThrust, 0.0f);
}
