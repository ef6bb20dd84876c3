/*
 * Moves the ship by the turn rate and thrust that steering left in Level2, runs down its hit and
 * shield timers, and draws it with flames and shield. The hit and the shield are started by the
 * rock code and ended in MoveShip, which also stops their sounds. Drawing changes no motion, but
 * it rewrites the flame lists in Level2 and draws random numbers for the flicker. The wrapping and
 * saturating helpers also serve the rocks.
 */
#include "scenes/level2/level2_ship.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/numeric.h"
#include "core/random.h"
#include "gfxlib/blit.h"
#include "gfxlib/triangles.h"
#include "scenes/level2/level2_state.h"
#include "scenes/level2/level2_steering.h"

namespace {

// A flame tip in shape units; a thrust from a wild player position must not
// overflow it.
int32_t TipUnits(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::max() / 2));
}

// The flame grows with the square of the thrust: 10 gives u = 2 and 4 units, and anything below 4
// gives none. Callers pass the size without its sign.
int64_t FlameLength(float size) {
  int64_t u = SaturatingTrunc(size * 0.25f);
  u = std::min<int64_t>(u, 1 << 20);
  return u * u;
}

void DrawRearFlames(int32_t x, int32_t y) {
  int32_t* shape = Level2.rearFlame;
  // Start from the constant figure each time, since the tips below overwrite the copy.
  std::memcpy(shape, RearFlameShape, sizeof RearFlameShape);
  int64_t u = FlameLength(Level2.thrust);
  int64_t left = 18 + u + NextRandom() % 3;
  int64_t middle = 20 + u + NextRandom() % 3;
  int64_t right = 18 + u + NextRandom() % 3;
  if (SteeringStyle() == kSteerRotateAndThrust) {
    // A positive turn rate swings the nose to the right, so the left rear flame burns longer: a
    // rate of 0.5 adds 10 units.
    if (Level2.turnRate > 0.0f) left += SaturatingTrunc(Level2.turnRate * 20.0f);
    if (Level2.turnRate < 0.0f) right += SaturatingTrunc(-Level2.turnRate * 20.0f);
  }
  shape[kRearTipLeft] = TipUnits(left);
  shape[kRearTipMiddle] = TipUnits(middle);
  shape[kRearTipRight] = TipUnits(right);
  DrawTriangleShape(shape, 8, 8, Level2.shipScale, x, y, Level2.heading);
}

void DrawFrontFlames(int32_t x, int32_t y) {
  int32_t* shape = Level2.frontFlame;
  std::memcpy(shape, FrontFlameShape, sizeof FrontFlameShape);
  int64_t u = FlameLength(-Level2.thrust);
  // The front flames point towards negative y, so growing means subtracting. The sides are swapped
  // against the rear: a right turn lengthens the right one.
  int64_t left = 3 - (NextRandom() % 3 + u);
  int64_t right = 3 - (u + NextRandom() % 3);
  if (SteeringStyle() == kSteerRotateAndThrust) {
    if (Level2.turnRate > 0.0f) right -= SaturatingTrunc(Level2.turnRate * 20.0f);
    if (Level2.turnRate < 0.0f) left -= SaturatingTrunc(-Level2.turnRate * 20.0f);
  }
  shape[kFrontTipLeft] = TipUnits(left);
  shape[kFrontTipRight] = TipUnits(right);
  DrawTriangleShape(shape, 8, 8, Level2.shipScale, x, y, Level2.heading);
}

}  // namespace

// The size itself is never returned: for 800, 805 becomes 5, -3 becomes 797 and 2500 becomes 100.
float WrapScreen(float value, float size) {
  if (value >= size) value -= size;
  if (value < 0.0f) value += size;
  if (value >= 0.0f && value < size) return value;
  if (!std::isfinite(value)) return 0.0f;
  value = std::fmod(value, size);
  if (value < 0.0f) value += size;
  // A tiny negative remainder plus the size rounds to the size itself.
  return value < size ? value : 0.0f;
}

float ReduceTurn(float angle) {
  // The sign survives: 7.0 becomes about 0.717 and -7.0 about -0.717. fmod below does the same for
  // larger angles.
  if (angle >= kTwoPi) angle -= kTwoPi;
  if (angle <= -kTwoPi) angle += kTwoPi;
  if (angle > -kTwoPi && angle < kTwoPi) return angle;
  if (!std::isfinite(angle)) return 0.0f;
  return std::fmod(angle, kTwoPi);
}

int32_t AddSaturated(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The shield's elapsed time and duration are not reset here; DrawArcs zeroes both when it switches
// a shield on. The hit fields and gateZoom are left untouched too.
void ResetShip() {
  Level2.shipX = 400.0f;
  Level2.shipY = 300.0f;
  Level2.turnRate = 0.0f;
  Level2.heading = 0.0f;
  Level2.thrust = 0.0f;
  Level2.steerThrust = 0.0f;
  Level2.steerTurnRate = 0.0f;
  // At 4 pixels a unit the 16-unit ship is 64 pixels wide.
  Level2.shipScale = 4.0f;
  Level2.shieldOn = false;
  Level2.shieldPhase = 0.0f;
}

void MoveShip(int32_t dt) {
  const float t = static_cast<float>(dt);
  if (SteeringStyle() == kSteerRotateAndThrust)
    Level2.heading = ReduceTurn(Level2.heading + Level2.turnRate * t * 0.005f);
  const float d = t * Level2.thrust * 0.05f;
  // Heading 0 is nose up and y grows downwards, so x takes the sine and y loses the cosine. A
  // thrust of 20 over 10 ms moves the ship 10 pixels.
  Level2.shipX = static_cast<float>(Level2.shipX + d * std::sin(static_cast<double>(Level2.heading)));
  Level2.shipY = static_cast<float>(Level2.shipY - d * std::cos(static_cast<double>(Level2.heading)));
  Level2.shipX = WrapScreen(Level2.shipX, 800.0f);
  Level2.shipY = WrapScreen(Level2.shipY, 600.0f);

  if (Level2.hitTimer > 0) {
    Level2.hitTimer = AddSaturated(Level2.hitTimer, -int64_t{dt});
    if (Level2.hitTimer <= 0) {
      Level2.hitTimer = 0;
      // From here on SteerShip adds no more push and rocks can hit again.
      Level2.hit = false;
      Level2.jetsOffPending = true;
      SoundStop(kSoundBang);
    }
  }
  if (Level2.shieldOn) {
    Level2.shieldElapsed = AddSaturated(Level2.shieldElapsed, dt);
    // Touching an arc raises the duration while the elapsed time runs on, so contacts add up
    // instead of restarting the shield.
    if (Level2.shieldElapsed >= Level2.shieldDuration) {
      Level2.shieldOn = false;
      SoundStop(kSoundShield);
    }
    // A quarter of pi per 100 ms: the wobble repeats every 800 ms.
    Level2.shieldPhase = ReduceTurn(Level2.shieldPhase + t * (kPi / 4.0f) * 0.01f);
  }
}

void DrawShip() {
  const float s = Level2.shipScale;
  const int32_t x = SaturatingTrunc(Level2.shipX), y = SaturatingTrunc(Level2.shipY);
  // Half the ship's size in pixels, 32 at scale 4: at x = 10 a second copy appears at 810.
  const float m = 8.0f * s;
  DrawTriangleShape(ShipShape, 8, 8, s * Level2.gateZoom, x, y, Level2.heading);
  // The part of the ship that leaves one edge shows at the opposite one.
  if (Level2.shipX - m < 0.0f)
    DrawTriangleShape(ShipShape, 8, 8, s, SaturatingTrunc(Level2.shipX + 800.0f), y, Level2.heading);
  if (Level2.shipX + m >= 800.0f)
    DrawTriangleShape(ShipShape, 8, 8, s, SaturatingTrunc(Level2.shipX - 800.0f), y, Level2.heading);
  if (Level2.shipY - m < 0.0f)
    DrawTriangleShape(ShipShape, 8, 8, s, x, SaturatingTrunc(Level2.shipY + 600.0f), Level2.heading);
  if (Level2.shipY + m >= 600.0f)
    DrawTriangleShape(ShipShape, 8, 8, s, x, SaturatingTrunc(Level2.shipY - 600.0f), Level2.heading);
  if (Level2.thrust > 0.0f) DrawRearFlames(x, y);
  if (Level2.thrust < 0.0f) DrawFrontFlames(x, y);
  if (Level2.shieldOn) DrawShield();
}

void DrawShield() {
  const int64_t e = Level2.shieldElapsed;
  const int64_t left = int64_t{Level2.shieldDuration} - e;
  int64_t c = 60;
  // The rings grow from 0 to 60 pixels in the first second and shrink in the last; growth goes
  // first when both apply. With a duration of 1500, 500 ms gives 30 and 1200 ms gives 18.
  if (e < 1000)
    c = e * 60 / 1000;
  else if (left < 1000)
    c = left * 60 / 1000;
  // 4000 ms left give 32, and the cap of 192 is reached at 24000 ms. With the random 0..62 added
  // below, the threshold stays within 0..254.
  const int64_t p0 = std::min<int64_t>(left * 32 / 4000, 192);
  const int32_t x = SaturatingTrunc(Level2.shipX), y = SaturatingTrunc(Level2.shipY);
  for (int k = 0; k < 5; ++k) {
    // Each ring swings 10 pixels either way around the base radius, shifted by its own offset.
    int32_t radius = SaturatingTrunc(10.0 * std::sin(static_cast<double>(Level2.shieldPhase + kShieldRingOffsets[k])) +
                                     static_cast<double>(c));
    int32_t threshold = static_cast<int32_t>(NextRandom() % 63 + p0);
    DrawNoisyCircle(x, y, radius, threshold, &ShieldColours[k]);
  }
}
