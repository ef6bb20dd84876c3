#include "scenes/level1/level1_autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/control_block.h"
#include "scenes/level1/level1_layout.h"
#include "scenes/level1/level1_state.h"

namespace L = level1_layout;

namespace {

// The legs of the route, in their order.
enum class Level1Leg {
  kSwitch1,
  kStartHall,
  kLadderToLanding,
  kLanding,
  kRideLift1,
  kLowerHall,
  kRope,
  kRopeLanding,
  kServiceLadder,
  kSwitch2Floor,
  kHatchFloor,
  kCave,
  kCaveLedge,
  kHeapAndLedge,
  kAppleJump,
  kEscalator,
  kRideLift2,
  kRim,
  kArmLadder,
  kRoofTunnel,
  kChute,
  kCorridor,
  kArmOff,
  kSteps,
  kRocket,
  kLost,
};

// Displacements from the centre, in the tracker's units: the man walks
// dx / 192 pixels a step and ignores anything inside +-31.
constexpr float kWalk = 120.0f;
constexpr float kCreep = 40.0f;
constexpr float kUp = -100.0f;
constexpr float kDown = 100.0f;

// The first lift is at rest in the lower hall from 4.5 s before its end
// until 6 s; the second at the top of its shaft over the same times.
constexpr int32_t kRideRestStart = 6000;

// Floors of the layout that the route does not name.
constexpr int32_t kStartHallCeiling = 1080;  // the second lift's corridor runs over it
constexpr int32_t kBlockTop = 1065;          // the block between the halls
constexpr float kPitFloor = 1195.0f;
constexpr float kAppleJumpX =
    1086.0f;  // on the grating, east of the escalator's landing         // the pit the heap falls into
constexpr float kPitTop = 1000.0f;  // above it the ledge and the rope landing
// Standing on the switched-off arm's fourth tread (x 881..990, row 209).
constexpr float kFourthTreadTop = 209.0f - 45.0f;

struct Man {
  float x, y;  // world position of his top-left
};

Man Where() {
  return {static_cast<float>(Level1.camX) + Level1.manWalk.x, static_cast<float>(Level1.camY) + Level1.manWalk.y};
}

// Standing on the floor whose first solid row is `floor`: his top is 45 rows
// above it, or 44 after a step up.
bool OnFloor(const Man& m, int32_t floor) { return m.y >= floor - 46.0f && m.y <= floor - 43.0f; }
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

struct Steer {
  float dx = 0, dy = 0;
};

// Towards x: full speed far away, slowly for the last pixels.
Steer WalkTo(const Man& m, float x) {
  const float d = x - m.x;
  Steer s;
  if (std::fabs(d) < 0.5f) return s;
  s.dx = (std::fabs(d) < 4.0f ? kCreep : kWalk) * (d > 0 ? 1.0f : -1.0f);
  return s;
}

Steer Walk(float dir) { return {kWalk * dir, 0}; }

// On a ladder at `ladderX`: keeps his 16 columns on its rungs while climbing
// to `top` (his top row), up or down. He stops with his top in [top, top + 1),
// his feet on the row top + 45; pressing on at the ladder's end would jump.
Steer ClimbTo(const Man& m, float ladderX, float top) {
  Steer s = WalkTo(m, ladderX + 4.0f);
  if (std::fabs(m.x - (ladderX + 4.0f)) > 6.0f) return s;  // get onto it first
  if (m.y >= top + 1.0f)
    s.dy = kUp;
  else if (m.y < top)
    s.dy = kDown;
  return s;
}

bool AtRow(const Man& m, float top) { return m.y >= top && m.y < top + 1.0f; }

// His body on the ladder's columns, his feet between its top and bottom rows.
bool OnLadder(const Man& m, float ladderX, float redTop, float redBottom) {
  const float feet = m.y + 45.0f;
  return m.x + 15.0f >= ladderX && m.x <= ladderX + 23.0f && feet >= redTop && feet <= redBottom + 1.0f;
}

// Jumps as often as the man can: "up" must be let go between two jumps.
float JumpAgain() { return (Level1.jumpStep == 0 && Level1.jumpHeld != 0) ? 0.0f : kUp; }

void Apply(const Steer& s) {
  PlayerPosition.x = std::clamp(PlayerCentre.cx + s.dx, 0.0f, 255.0f);
  PlayerPosition.y = std::clamp(PlayerCentre.cy + s.dy, 0.0f, 255.0f);
}

Steer Choose(Level1Leg* leg) {
  const Man m = Where();
  auto go = [&](Level1Leg l, Steer s) {
    *leg = l;
    return s;
  };

  if (Level1.manHidden) return go(Level1Leg::kRocket, {});

  // --- after the arm is off: out of the box, up the steps, along the walkway;
  // from anywhere else the way to the box is the one that switched it off
  if (Level1.armOff && Level1.armOffTimer > 0) return go(Level1Leg::kArmOff, {});
  // The arm's ladder passes through the fourth tread: from anywhere on it
  // he climbs to that tread and steps off east, where the steps go on.
  if (Level1.armOff && OnLadder(m, L::kArmLadderX, L::kTunnelFloor, L::kShelfFloor) && m.y < L::kShelfFloor - 44.0f) {
    if (AtRow(m, kFourthTreadTop)) return go(Level1Leg::kSteps, Walk(1.0f));
    return go(Level1Leg::kSteps, ClimbTo(m, L::kArmLadderX, kFourthTreadTop));
  }
  if (Level1.armOff && m.x >= L::kCorridorX1 - 20.0f && m.y < L::kBoxFloor - 40.0f) {
    // The risers the steps' treads end at, and the box's edge before the first.
    const float edges[5] = {L::kBoxX1, 663, 772, 881, 990};
    Steer s = Walk(1.0f);
    for (float edge : edges)
      if (Within(m.x, edge - 24.0f, edge - 10.0f) && m.y > L::kWalkwayFloor - 45.0f + 2.0f) s.dy = JumpAgain();
    return go(m.x >= 1100.0f ? Level1Leg::kRocket : Level1Leg::kSteps, s);
  }

  // --- the way from the roof to the box, which switches the arm off
  if (Level1.keyTaken) {
    const float corridorTop = L::kCorridorFloor - 45.0f;
    if (OnFloor(m, L::kTunnelFloor) && !Within(m.x, L::kChuteLadderX - 4.0f, L::kChuteLadderX + 12.0f))
      return go(Level1Leg::kRoofTunnel, WalkTo(m, L::kChuteLadderX + 4.0f));
    if (m.x < L::kChuteLadderX + 24.0f && m.y < corridorTop)
      return go(Level1Leg::kChute, ClimbTo(m, L::kChuteLadderX, corridorTop));
    if (m.x < L::kBoxX1 && m.y < L::kBoxFloor && m.y > 150.0f) return go(Level1Leg::kCorridor, Walk(1.0f));

    // Up two ladders through the hook's sweep: rim to shelf, shelf to roof.
    if (OnLadder(m, L::kArmLadderX, L::kTunnelFloor, L::kShelfFloor) && !AtRow(m, L::kTunnelFloor - 45.0f) &&
        m.y < L::kShelfFloor - 44.0f)
      return go(Level1Leg::kArmLadder, ClimbTo(m, L::kArmLadderX, L::kTunnelFloor - 45.0f));
    if (Within(m.x, L::kShelfX0 - 15.0f, L::kShaftX0) && OnFloor(m, L::kShelfFloor) &&
        !(OnLadder(m, L::kRimLadderX, L::kShelfFloor, L::kRimFloor) && !AtRow(m, L::kShelfFloor - 45.0f)))
      return go(Level1Leg::kArmLadder, ClimbTo(m, L::kArmLadderX, L::kTunnelFloor - 45.0f));
    if (OnLadder(m, L::kRimLadderX, L::kShelfFloor, L::kRimFloor) && m.y < L::kRimFloor - 44.0f) {
      if (AtRow(m, L::kShelfFloor - 45.0f)) return go(Level1Leg::kRim, Walk(-1.0f));
      return go(Level1Leg::kRim, ClimbTo(m, L::kRimLadderX, L::kShelfFloor - 45.0f));
    }
    if (Within(m.x, L::kRimX0 - 20.0f, L::kShaftX1) && Within(m.y, L::kCatwalkTop - 48.0f, L::kCatwalkBottom - 43.0f)) {
      if (Level1.elevator2Active && Level1.elevator2Timer >= kRideRestStart) return go(Level1Leg::kRideLift2, {});
      return go(Level1Leg::kRim, ClimbTo(m, L::kRimLadderX, L::kShelfFloor - 45.0f));
    }

    // The second lift: from the dock through the corridor and up the shaft.
    if (Level1.elevator2Active && Level1.elevator2Timer >= kRideRestStart && m.x > 270.0f && m.x < L::kShaftX1 &&
        m.y > L::kCatwalkTop - 50.0f && m.y < 1030.0f)
      return go(Level1Leg::kRideLift2, {});
    if (Within(m.x, 260.0f, 406.0f) && OnFloor(m, 969)) return go(Level1Leg::kEscalator, WalkTo(m, 330.0f));
    if (Within(m.x, 300.0f, L::kEscalatorLandingX1) && m.y < L::kEscalatorFloor && m.y > 760.0f)
      return go(Level1Leg::kEscalator, Walk(-1.0f));

    // The apple's jump from the grating onto the escalator's landing: jump
    // straight up clear of the landing's edge, then steer onto it.
    if (Within(m.x, 1060.0f, 1096.0f) && m.y < L::kLedgeFloor - 43.0f && m.y > 760.0f &&
        !OnFloor(m, L::kEscalatorFloor)) {
      Steer s;
      // From the grating, clear of the landing's edge; standing anywhere else
      // in reach, he goes there first.
      if (Level1.jumpStep == 0 && Level1.fallSteps == 0) {
        if (!OnFloor(m, L::kLedgeFloor) || std::fabs(m.x - kAppleJumpX) > 4.0f)
          return go(Level1Leg::kAppleJump, WalkTo(m, kAppleJumpX));
        s.dy = JumpAgain();
      }
      if (m.y < L::kEscalatorFloor - 48.0f) s.dx = -kWalk;
      return go(Level1Leg::kAppleJump, s);
    }
    if (Within(m.x, L::kGratingX0 - 15.0f, L::kRopeHoleX0) && m.y < L::kRopeLandingFloor - 40.0f &&
        m.y > L::kLedgeFloor - 50.0f && (m.x >= L::kShaftX0 || m.y < kPitTop))
      return go(Level1Leg::kHeapAndLedge, WalkTo(m, kAppleJumpX));

    // Out of the cave and up the rope again.
    if (m.x >= 1697.0f && m.y > L::kHatchFloor) {
      if (m.y > L::kCaveLedgeFloor - 44.0f)
        return go(Level1Leg::kCave, ClimbTo(m, L::kCaveLadderX, L::kCaveLedgeFloor - 45.0f));
      return go(Level1Leg::kCaveLedge, Walk(-1.0f));
    }
    if (Within(m.x, 1680.0f, 1790.0f) && OnFloor(m, L::kCaveLedgeFloor)) return go(Level1Leg::kCaveLedge, Walk(-1.0f));
  }

  // --- before the key (and wherever the man lands back on the way)
  if (!Level1.switch1On) return go(Level1Leg::kSwitch1, WalkTo(m, 790.0f));

  // Off a lift onto the start hall's ceiling or the block between the halls:
  // east of the one is the start hall, west of the other the landing.
  if (m.x < 600.0f && OnFloor(m, kStartHallCeiling)) return go(Level1Leg::kStartHall, Walk(1.0f));
  if (Within(m.x, 970.0f, L::kShaftX0) && Within(m.y, kBlockTop - 48.0f, kBlockTop - 43.0f))
    return go(Level1Leg::kLanding, Walk(-1.0f));

  const bool onLadderToLanding = OnLadder(m, L::kLadderToLandingX, L::kLandingFloor, L::kStartFloor - 1) &&
                                 m.y >= L::kLandingFloor - 44.0f && !OnFloor(m, L::kStartFloor);
  if (onLadderToLanding)
    return go(Level1Leg::kLadderToLanding, ClimbTo(m, L::kLadderToLandingX, L::kLandingFloor - 45.0f));
  if (m.y > L::kLandingFloor - 40.0f && m.x < L::kShaftX0)
    return go(Level1Leg::kStartHall, ClimbTo(m, L::kLadderToLandingX, L::kLandingFloor - 45.0f));
  if (Level1.elevator1Active && Level1.elevator1Timer >= kRideRestStart && m.x >= 590.0f && m.x < 1240.0f &&
      m.y < L::kLowerHallFloor - 50.0f && m.y > 990.0f)
    return go(Level1Leg::kRideLift1, {});
  // A fall at the landing's edge can leave him sunk a few rows into it; walking lifts him out.
  if (Within(m.x, 590.0f, 1001.0f) && Within(m.y, L::kLandingFloor - 46.0f, L::kLandingFloor - 38.0f))
    return go(Level1Leg::kLanding, WalkTo(m, 650.0f));

  // The lower hall: the apple, then the rope, which ends with his feet on row 1084.
  const float ropeTop = L::kRopeLandingFloor - 46.0f;
  const bool onRope =
      Level1.switch1On && m.x >= 1430.0f && m.x < 1448.0f && m.y + 45.0f >= 1084.0f && m.y < L::kLowerHallFloor - 45.0f;
  if (onRope) {
    if (AtRow(m, ropeTop)) return go(Level1Leg::kRope, Walk(Level1.keyTaken ? -1.0f : 1.0f));
    return go(Level1Leg::kRope, ClimbTo(m, 1434.0f, ropeTop));
  }
  // Before the heap fills it the pit's stairs lead up to the rope landing.
  if (Within(m.x, L::kLedgeX0, 1440.0f) && m.y > kPitTop && m.y < kPitFloor - 40.0f)
    return go(Level1Leg::kRopeLanding, WalkTo(m, 1450.0f));
  if (m.x >= L::kShaftX0 && m.x < 1697.0f && m.y > L::kRopeLandingFloor && m.y < L::kLowerHallFloor) {
    if (!Level1.appleEaten) return go(Level1Leg::kLowerHall, WalkTo(m, 1580.0f));
    if (OnFloor(m, L::kLowerHallFloor)) return go(Level1Leg::kRope, ClimbTo(m, 1434.0f, ropeTop));
    return go(Level1Leg::kLowerHall, {});  // on the way down to the floor
  }

  // The rope landing, the service ladder, the switch and the hatch.
  // From the rope landing the service ladder leads up to the second switch and,
  // once it is pressed, back down to the hatch floor; both are off to its right.
  const float serviceX = L::kServiceLadderX;
  const float serviceTarget = Level1.switch2On ? L::kHatchFloor - 45.0f : L::kSwitchFloor - 45.0f;
  if (OnLadder(m, serviceX, L::kSwitchFloor, L::kRopeLandingFloor)) {
    // Off the ladder as soon as the floor is within a step: a hand that lets
    // go a moment late or early seldom stops him on its very row.
    if (Within(m.y, serviceTarget - 2.0f, serviceTarget + 8.0f)) return go(Level1Leg::kServiceLadder, Walk(1.0f));
    return go(Level1Leg::kServiceLadder, ClimbTo(m, serviceX, serviceTarget));
  }
  if (Within(m.x, 1440.0f, 1697.0f) && OnFloor(m, L::kRopeLandingFloor))
    return go(Level1Leg::kRopeLanding, WalkTo(m, serviceX + 4.0f));
  if (m.x >= 1640.0f && OnFloor(m, L::kSwitchFloor))
    return go(Level1Leg::kSwitch2Floor, WalkTo(m, Level1.switch2On ? serviceX + 4.0f : 1885.0f));
  if (m.x >= L::kServiceLadderX && m.x < 2048.0f && Within(m.y, L::kHatchFloor - 47.0f, L::kHatchFloor - 30.0f))
    return go(Level1Leg::kHatchFloor, WalkTo(m, Level1.switch2On ? 2001.0f : serviceX + 4.0f));

  return go(Level1Leg::kLost, {});
}

}  // namespace

void Level1Autoplay() {
  Level1Leg leg = Level1Leg::kLost;
  Apply(Choose(&leg));
}
