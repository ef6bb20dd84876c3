#include "scenes/level1/level1_autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/control_block.h"
#include "scenes/level1/level1_layout.h"
#include "scenes/level1/level1_state.h"

namespace L = level1_layout;

namespace {

// The places of the building the man can be in: each floor, ladder, lift
// ride and ledge that a way between two machines passes.
enum class Spot {
  kStartHall,
  kStartLadder,  // start hall -> the first lift's landing
  kLanding,
  kOnLift1,
  kStartCeiling,  // off a lift onto the start hall's ceiling
  kBlock,         // the block between the halls
  kLowerHall,
  kRope,
  kPit,  // the heap's pit, empty or filled, and its stairs
  kRopeLanding,
  kServiceLadder,
  kSwitchFloor,
  kHatchFloor,
  kCave,  // its floor and its ladder
  kCaveLedge,
  kHeap,         // the heap, the ledge and the grating
  kGratingJump,  // the grating under the escalator's landing
  kEscalator,
  kDock,  // the second lift at rest
  kOnLift2,
  kCatwalk,  // and the rim west of it
  kRimLadder,
  kShelf,
  kArmLadder,
  kTunnel,
  kChute,
  kCorridor,  // and the box before the arm is off
  kSteps,     // the box, the switched-off arm's steps and the walkway
  kRocket,
  kNowhere,  // in the air between places
  kCount,
};
constexpr int kSpots = static_cast<int>(Spot::kCount);

// Displacements from the centre, in the tracker's units: the man walks
// dx / 192 pixels a step and ignores anything inside +-31.
constexpr float kWalk = 120.0f;
constexpr float kCreep = 40.0f;
constexpr float kUp = -100.0f;
constexpr float kDown = 100.0f;

// The first lift is at rest in the lower hall from 4.5 s before its end
// until 6 s; the second at the top of its shaft over the same times.
constexpr int32_t kRideRestStart = 6000;

// Floors and spots of the layout that the route does not name.
constexpr int32_t kStartHallCeiling = 1080;  // the second lift's corridor runs over it
constexpr int32_t kBlockTop = 1065;          // the block between the halls
constexpr float kPitFloor = 1195.0f;         // the pit the heap falls into
constexpr float kPitTop = 1000.0f;           // above it the ledge and the rope landing
constexpr float kAppleJumpX = 1086.0f;       // on the grating, east of the escalator's landing
constexpr float kDockFloor = 969.0f;         // the second lift's platform at rest
constexpr float kLift1SpotX = 650.0f;        // the middle of the first lift's trigger
constexpr float kLift2SpotX = 330.0f;
constexpr float kLandingWaitX = 760.0f;  // on the landing, clear of the first lift's platform
constexpr float kSwitch1X = 790.0f;
constexpr float kAppleX = 1580.0f;
constexpr float kSwitch2X = 1885.0f;
constexpr float kHatchGapX = 2001.0f;
constexpr float kRopeX = 1430.0f;  // climbed with his left edge at 1434
constexpr float kRopeTop = L::kRopeLandingFloor - 46.0f;
constexpr float kRopeLandingX = 1450.0f;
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
bool OnFloor(const Man& m, float floor) { return m.y >= floor - 46.0f && m.y <= floor - 43.0f; }
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }
bool AtRow(const Man& m, float top) { return m.y >= top && m.y < top + 1.0f; }

// His body on the ladder's columns, his feet between its top and bottom rows.
bool OnLadder(const Man& m, float ladderX, float redTop, float redBottom) {
  const float feet = m.y + 45.0f;
  return m.x + 15.0f >= ladderX && m.x <= ladderX + 23.0f && feet >= redTop && feet <= redBottom + 1.0f;
}

bool HeapFalling() { return Level1.keyTaken != 0 && Level1.scrapTimer != 0; }
bool Lift1Riding() { return Level1.elevator1Active != 0 && Level1.elevator1Timer >= kRideRestStart; }
bool Lift2Riding() { return Level1.elevator2Active != 0 && Level1.elevator2Timer >= kRideRestStart; }

// Where he is, from his position alone (the steps only once they are solid).
// The order matters where places overlap: a ladder before the floors it
// passes, a ride before the floor it starts from.
Spot Locate(const Man& m) {
  if (Level1.manHidden) return Spot::kRocket;
  // Riding, he is carried past every other place.
  const bool onStartLadder = OnLadder(m, L::kLadderToLandingX, L::kLandingFloor, L::kStartFloor - 1) &&
                             m.y >= L::kLandingFloor - 44.0f && !OnFloor(m, L::kStartFloor);
  if (Lift1Riding() && !onStartLadder && m.x >= 590.0f && m.x < 1240.0f && m.y < L::kLowerHallFloor - 50.0f &&
      m.y > 990.0f)
    return Spot::kOnLift1;
  if (Lift2Riding() && m.x > 270.0f && m.x < L::kShaftX1 && m.y > L::kCatwalkTop - 50.0f && m.y < 1030.0f)
    return Spot::kOnLift2;
  // The roof, the box and the arm's hall.
  // East of the tunnel's end he is over the steps, in a jump from the fourth.
  if (OnFloor(m, L::kTunnelFloor) && m.x < L::kTunnelX1 &&
      !Within(m.x, L::kChuteLadderX - 4.0f, L::kChuteLadderX + 12.0f))
    return Spot::kTunnel;
  if (m.x < L::kChuteLadderX + 24.0f && m.y < L::kCorridorFloor - 45.0f) return Spot::kChute;
  if (OnLadder(m, L::kArmLadderX, L::kTunnelFloor, L::kShelfFloor) && m.y < L::kShelfFloor - 44.0f)
    return Spot::kArmLadder;
  if (Level1.armOff && m.x >= L::kCorridorX1 - 20.0f && m.y < L::kBoxFloor - 40.0f) return Spot::kSteps;
  if (m.x < L::kBoxX1 && m.y < L::kBoxFloor && m.y > 150.0f) return Spot::kCorridor;
  if (Within(m.x, L::kShelfX0 - 15.0f, L::kShaftX0) && OnFloor(m, L::kShelfFloor) &&
      !(OnLadder(m, L::kRimLadderX, L::kShelfFloor, L::kRimFloor) && !AtRow(m, L::kShelfFloor - 45.0f)))
    return Spot::kShelf;
  if (OnLadder(m, L::kRimLadderX, L::kShelfFloor, L::kRimFloor) && m.y < L::kRimFloor - 44.0f) return Spot::kRimLadder;
  // The second lift's dock and the escalator's hall.
  if (Within(m.x, L::kRimX0 - 20.0f, L::kShaftX1) && Within(m.y, L::kCatwalkTop - 48.0f, L::kCatwalkBottom - 43.0f))
    return Spot::kCatwalk;
  if (Within(m.x, 260.0f, 406.0f) && OnFloor(m, kDockFloor)) return Spot::kDock;
  if (Within(m.x, 300.0f, L::kEscalatorLandingX1) && m.y < L::kEscalatorFloor && m.y > 760.0f) return Spot::kEscalator;
  if (Within(m.x, 1060.0f, 1096.0f) && m.y < L::kLedgeFloor - 43.0f && m.y > 760.0f && !OnFloor(m, L::kEscalatorFloor))
    return Spot::kGratingJump;
  // Over the shaft only the grating holds him: below it he is falling.
  if (Within(m.x, L::kGratingX0 - 15.0f, L::kRopeHoleX0) && m.y < L::kRopeLandingFloor - 40.0f &&
      m.y > L::kLedgeFloor - 50.0f && (m.x >= L::kLedgeX0 - 15.0f || m.y < L::kLedgeFloor - 40.0f))
    return Spot::kHeap;
  // The cave: its floor and ladder, then the ledge out.
  // Higher up east of the ledge he can only be falling in through the hatch.
  if (m.x >= 1697.0f && m.y > L::kHatchFloor)
    return m.y > L::kCaveLedgeFloor - 44.0f ? Spot::kCave : m.x < 1790.0f ? Spot::kCaveLedge : Spot::kNowhere;
  if (Within(m.x, 1680.0f, 1790.0f) && OnFloor(m, L::kCaveLedgeFloor)) return Spot::kCaveLedge;
  // The start hall, the first lift and the lower hall.
  if (m.x < 600.0f && OnFloor(m, kStartHallCeiling)) return Spot::kStartCeiling;
  // Off a lift he may land a few rows into the block's top.
  if (Within(m.x, 970.0f, L::kShaftX0) && Within(m.y, kBlockTop - 48.0f, kBlockTop - 38.0f)) return Spot::kBlock;
  if (onStartLadder) return Spot::kStartLadder;
  // A rider at the platform's west end comes down the shaft with his left
  // columns in the block's face: he belongs to the lower hall.
  if (Within(m.x, L::kShaftX0 - 15.0f, L::kShaftX0) && m.y > L::kRopeLandingFloor && m.y < L::kLowerHallFloor)
    return Spot::kLowerHall;
  if (m.y > L::kLandingFloor - 40.0f && m.x < L::kShaftX0) return Spot::kStartHall;
  // A fall at the landing's edge can leave him sunk a few rows into it.
  if (Within(m.x, 590.0f, 1001.0f) && Within(m.y, L::kLandingFloor - 46.0f, L::kLandingFloor - 38.0f))
    return Spot::kLanding;
  if (Level1.switch1On && m.x >= kRopeX && m.x < 1448.0f && m.y + 45.0f >= 1084.0f && m.y < L::kLowerHallFloor - 45.0f)
    return Spot::kRope;
  if (Within(m.x, L::kLedgeX0, 1440.0f) && m.y > kPitTop && m.y < kPitFloor - 40.0f) return Spot::kPit;
  if (m.x >= L::kShaftX0 && m.x < 1697.0f && m.y > L::kRopeLandingFloor && m.y < L::kLowerHallFloor)
    return Spot::kLowerHall;
  // The scrap hall: the service ladder, the switch and the hatch.
  if (OnLadder(m, L::kServiceLadderX, L::kSwitchFloor, L::kRopeLandingFloor)) return Spot::kServiceLadder;
  if (Within(m.x, 1440.0f, 1697.0f) && OnFloor(m, L::kRopeLandingFloor)) return Spot::kRopeLanding;
  // Standing on the floor's west end with some of his columns over the drop.
  if (m.x >= 1640.0f - 15.0f && OnFloor(m, L::kSwitchFloor)) return Spot::kSwitchFloor;
  if (m.x >= L::kServiceLadderX && m.x < 2048.0f && Within(m.y, L::kHatchFloor - 47.0f, L::kHatchFloor - 30.0f))
    return Spot::kHatchFloor;
  return Spot::kNowhere;
}

// What a way between two places needs of the machines.
enum class Needs {
  kNothing,
  kRope,    // the first switch has let the rope down
  kHeap,    // the key is taken: the heap lies in its pit or falls into it
  kApple,   // the apple's jump
  kHatch,   // the second switch has started the hatch
  kArmOff,  // the arm's steps are solid
};

bool Open(Needs n) {
  switch (n) {
    case Needs::kNothing:
      return true;
    case Needs::kRope:
      return Level1.switch1On != 0;
    case Needs::kHeap:
      // It drops as the key is taken; while it falls its ways wait at their start.
      return Level1.keyTaken != 0;
    case Needs::kApple:
      return Level1.appleEaten != 0;
    case Needs::kHatch:
      return Level1.switch2On != 0;
    case Needs::kArmOff:
      return Level1.armOff != 0;
  }
  return false;
}

struct Way {
  Spot from, to;
  Needs needs;
};

// The level's walkable graph: every way the man can go from one place to the
// next on his own feet, a ladder, a jump, a fall or a ride. The lifts wait
// for him when they are away (see Steer), so their ways are always open.
constexpr Way kWays[] = {
    {Spot::kStartHall, Spot::kStartLadder, Needs::kNothing},
    {Spot::kStartLadder, Spot::kLanding, Needs::kNothing},
    {Spot::kStartLadder, Spot::kStartHall, Needs::kNothing},
    {Spot::kLanding, Spot::kOnLift1, Needs::kNothing},
    {Spot::kLanding, Spot::kStartLadder, Needs::kNothing},
    {Spot::kOnLift1, Spot::kLowerHall, Needs::kNothing},
    {Spot::kStartCeiling, Spot::kStartHall, Needs::kNothing},
    {Spot::kBlock, Spot::kLanding, Needs::kNothing},
    {Spot::kLowerHall, Spot::kRope, Needs::kRope},
    {Spot::kRope, Spot::kRopeLanding, Needs::kNothing},
    {Spot::kRope, Spot::kHeap, Needs::kHeap},
    {Spot::kRope, Spot::kLowerHall, Needs::kNothing},
    {Spot::kPit, Spot::kRopeLanding, Needs::kNothing},
    {Spot::kPit, Spot::kHeap, Needs::kHeap},
    {Spot::kRopeLanding, Spot::kServiceLadder, Needs::kNothing},
    {Spot::kRopeLanding, Spot::kRope, Needs::kRope},
    {Spot::kServiceLadder, Spot::kSwitchFloor, Needs::kNothing},
    {Spot::kServiceLadder, Spot::kHatchFloor, Needs::kNothing},
    {Spot::kServiceLadder, Spot::kRopeLanding, Needs::kNothing},
    {Spot::kSwitchFloor, Spot::kServiceLadder, Needs::kNothing},
    {Spot::kHatchFloor, Spot::kServiceLadder, Needs::kNothing},
    {Spot::kHatchFloor, Spot::kCave, Needs::kHatch},
    {Spot::kCave, Spot::kCaveLedge, Needs::kNothing},
    {Spot::kCaveLedge, Spot::kLowerHall, Needs::kNothing},
    {Spot::kHeap, Spot::kGratingJump, Needs::kNothing},
    {Spot::kHeap, Spot::kRopeLanding, Needs::kNothing},
    {Spot::kGratingJump, Spot::kEscalator, Needs::kApple},
    {Spot::kGratingJump, Spot::kHeap, Needs::kNothing},
    {Spot::kEscalator, Spot::kDock, Needs::kNothing},
    {Spot::kDock, Spot::kOnLift2, Needs::kNothing},
    {Spot::kOnLift2, Spot::kCatwalk, Needs::kNothing},
    {Spot::kCatwalk, Spot::kRimLadder, Needs::kNothing},
    {Spot::kRimLadder, Spot::kShelf, Needs::kNothing},
    {Spot::kShelf, Spot::kArmLadder, Needs::kNothing},
    {Spot::kArmLadder, Spot::kTunnel, Needs::kNothing},
    {Spot::kArmLadder, Spot::kSteps, Needs::kArmOff},
    {Spot::kTunnel, Spot::kChute, Needs::kNothing},
    {Spot::kTunnel, Spot::kArmLadder, Needs::kNothing},
    {Spot::kChute, Spot::kCorridor, Needs::kNothing},
    {Spot::kChute, Spot::kTunnel, Needs::kNothing},
    {Spot::kCorridor, Spot::kSteps, Needs::kArmOff},
    {Spot::kSteps, Spot::kRocket, Needs::kArmOff},
};

// The next machine the level asks for decides where he goes.
Spot Goal() {
  if (!Level1.switch1On) return Spot::kStartHall;
  if (!Level1.appleEaten) return Spot::kLowerHall;
  if (!Level1.switch2On) return Spot::kSwitchFloor;
  if (!Level1.keyTaken) return Spot::kCave;
  if (!Level1.armOff) return Spot::kCorridor;
  return Spot::kRocket;
}

// The first place on a shortest way from `from` to `goal` through the ways
// the machines leave open; `goal` when he is there, kNowhere when no way
// leads there now. The table's order breaks ties, so the plan is the same
// every time.
Spot NextSpot(Spot from, Spot goal) {
  if (from == goal) return goal;
  Spot firstStep[kSpots];
  bool seen[kSpots] = {};
  Spot queue[kSpots];
  int head = 0, tail = 0;
  seen[static_cast<int>(from)] = true;
  queue[tail++] = from;
  while (head < tail) {
    const Spot at = queue[head++];
    for (const Way& w : kWays) {
      if (w.from != at || seen[static_cast<int>(w.to)] || !Open(w.needs)) continue;
      seen[static_cast<int>(w.to)] = true;
      firstStep[static_cast<int>(w.to)] = at == from ? w.to : firstStep[static_cast<int>(at)];
      if (w.to == goal) return firstStep[static_cast<int>(w.to)];
      queue[tail++] = w.to;
    }
  }
  return Spot::kNowhere;
}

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

// Up to a ladder's end at `top` and off it towards `dir`.
Steer ClimbOff(const Man& m, float ladderX, float top, float dir) {
  return AtRow(m, top) ? Walk(dir) : ClimbTo(m, ladderX, top);
}

// Jumps as often as the man can: "up" must be let go between two jumps.
float JumpAgain() { return (Level1.jumpStep == 0 && Level1.jumpHeld != 0) ? 0.0f : kUp; }

// Out of the box, up the steps and along the walkway: a jump at each riser.
Steer UpTheSteps(const Man& m) {
  // The risers the steps' treads end at, and the box's edge before the first.
  const float edges[5] = {L::kBoxX1, 663, 772, 881, 990};
  Steer s = Walk(1.0f);
  for (float edge : edges)
    if (Within(m.x, edge - 24.0f, edge - 10.0f) && m.y > L::kWalkwayFloor - 45.0f + 2.0f) s.dy = JumpAgain();
  return s;
}

// The apple's jump from the grating onto the escalator's landing: jump
// straight up clear of the landing's edge, then steer onto it.
Steer AppleJump(const Man& m) {
  Steer s;
  if (Level1.jumpStep == 0 && Level1.fallSteps == 0) {
    // From the grating, clear of the landing's edge; standing anywhere else
    // in reach, he goes there first.
    if (!OnFloor(m, L::kLedgeFloor) || std::fabs(m.x - kAppleJumpX) > 4.0f) return WalkTo(m, kAppleJumpX);
    s.dy = JumpAgain();
  }
  if (m.y < L::kEscalatorFloor - 48.0f) s.dx = -kWalk;
  return s;
}

// What he does at the goal itself.
Steer AtGoal(const Man& m, Spot goal) {
  switch (goal) {
    case Spot::kStartHall:
      return WalkTo(m, kSwitch1X);
    case Spot::kLowerHall:
      return WalkTo(m, kAppleX);
    case Spot::kSwitchFloor:
      return WalkTo(m, kSwitch2X);
    case Spot::kCave:
      // Falling in through the hatch he lands on it; beside it he walks there.
      return Level1.fallSteps > 0 ? Steer{} : WalkTo(m, Level1.key.x);
    case Spot::kCorridor:
      return Walk(1.0f);  // past its end the arm switches off
    default:
      return {};
  }
}

// One way from `from` to `to`.
Steer Go(const Man& m, Spot from, Spot to) {
  const float corridorTop = L::kCorridorFloor - 45.0f;
  const float hatchTop = L::kHatchFloor - 45.0f, switchTop = L::kSwitchFloor - 45.0f;
  switch (from) {
    case Spot::kStartHall:
    case Spot::kStartLadder:
      if (to == Spot::kStartHall) return ClimbTo(m, L::kLadderToLandingX, L::kStartFloor - 45.0f);
      return ClimbTo(m, L::kLadderToLandingX, L::kLandingFloor - 45.0f);
    case Spot::kLanding:
      if (to == Spot::kStartLadder) return ClimbTo(m, L::kLadderToLandingX, L::kStartFloor - 45.0f);
      // The lift's platform is the landing's west end: away, he waits beside it.
      return WalkTo(m, Level1.elevator1Active ? kLandingWaitX : kLift1SpotX);
    case Spot::kStartCeiling:
      return Walk(1.0f);  // east of it is the start hall
    case Spot::kBlock:
      return Walk(-1.0f);  // west of it the landing
    case Spot::kLowerHall:
      // Out of the block's face first; still falling to the floor he steers nowhere.
      if (m.x < L::kShaftX0) return Walk(1.0f);
      if (!OnFloor(m, L::kLowerHallFloor)) return {};
      return ClimbTo(m, kRopeX + 4.0f, kRopeTop);
    case Spot::kRope:
      if (to == Spot::kLowerHall) return ClimbTo(m, kRopeX + 4.0f, L::kLowerHallFloor - 45.0f);
      if (to == Spot::kHeap && HeapFalling() && AtRow(m, kRopeTop)) return {};
      return ClimbOff(m, kRopeX + 4.0f, kRopeTop, to == Spot::kHeap ? -1.0f : 1.0f);
    case Spot::kPit:
      // Before the heap fills it the pit's stairs lead up to the rope landing,
      // out from under it while it falls.
      return WalkTo(m, to == Spot::kHeap && !HeapFalling() ? kAppleJumpX : kRopeLandingX);
    case Spot::kRopeLanding:
      if (to == Spot::kRope) return ClimbTo(m, kRopeX + 4.0f, kRopeTop);
      // Up: both floors are above the landing. Sunk into it, his feet are
      // below the ladder's foot, and only climbing takes him onto it.
      return ClimbTo(m, L::kServiceLadderX, L::kHatchFloor - 45.0f);
    case Spot::kServiceLadder:
      // Off the ladder as soon as the floor is within a step: a hand that lets
      // go a moment late or early seldom stops him on its very row.
      if (to == Spot::kSwitchFloor || to == Spot::kHatchFloor) {
        const float top = to == Spot::kSwitchFloor ? switchTop : hatchTop;
        return Within(m.y, top - 2.0f, top + 8.0f) ? Walk(1.0f) : ClimbTo(m, L::kServiceLadderX, top);
      }
      return ClimbOff(m, L::kServiceLadderX, L::kRopeLandingFloor - 45.0f, -1.0f);
    case Spot::kSwitchFloor:
    case Spot::kHatchFloor:
      if (to == Spot::kCave) return WalkTo(m, kHatchGapX);  // he falls in once it has slid away
      return WalkTo(m, L::kServiceLadderX + 4.0f);
    case Spot::kCave:
      return ClimbTo(m, L::kCaveLadderX, L::kCaveLedgeFloor - 45.0f);
    case Spot::kCaveLedge:
      return Walk(-1.0f);  // the one-way passage into the lower hall
    case Spot::kHeap:
      return WalkTo(m, to == Spot::kGratingJump ? kAppleJumpX : kRopeLandingX);
    case Spot::kGratingJump:
      return to == Spot::kEscalator ? AppleJump(m) : Walk(1.0f);
    case Spot::kEscalator:
      return Walk(-1.0f);
    case Spot::kDock:
      return WalkTo(m, kLift2SpotX);
    case Spot::kCatwalk:
      return ClimbTo(m, L::kRimLadderX, L::kShelfFloor - 45.0f);
    case Spot::kRimLadder:
      return ClimbTo(m, L::kRimLadderX, L::kShelfFloor - 45.0f);
    case Spot::kShelf:
      return ClimbTo(m, L::kArmLadderX, L::kTunnelFloor - 45.0f);
    case Spot::kArmLadder:
      // The ladder passes through the fourth tread: off it east, the steps go on.
      if (to == Spot::kSteps) return ClimbOff(m, L::kArmLadderX, kFourthTreadTop, 1.0f);
      return ClimbTo(m, L::kArmLadderX, L::kTunnelFloor - 45.0f);
    case Spot::kTunnel:
      if (to == Spot::kArmLadder) return ClimbTo(m, L::kArmLadderX, kFourthTreadTop);
      return WalkTo(m, L::kChuteLadderX + 4.0f);
    case Spot::kChute:
      if (to == Spot::kTunnel) return ClimbOff(m, L::kChuteLadderX, L::kTunnelFloor - 45.0f, 1.0f);
      return ClimbTo(m, L::kChuteLadderX, corridorTop);
    case Spot::kCorridor:
      return Walk(1.0f);
    case Spot::kSteps:
      return UpTheSteps(m);
    default:
      return {};
  }
}

void Apply(const Steer& s) {
  PlayerPosition.x = std::clamp(PlayerCentre.cx + s.dx, 0.0f, 255.0f);
  PlayerPosition.y = std::clamp(PlayerCentre.cy + s.dy, 0.0f, 255.0f);
}

Steer Choose() {
  const Man m = Where();
  // While the view is shifted at the arm-off he waits for it to come back.
  if (Level1.armOff && Level1.armOffTimer > 0) return {};
  const Spot at = Locate(m);
  // Riding, in the air or in the rocket there is nothing to steer.
  if (at == Spot::kNowhere || at == Spot::kRocket || at == Spot::kOnLift1 || at == Spot::kOnLift2) return {};
  const Spot goal = Goal();
  if (at == goal) return AtGoal(m, goal);
  const Spot next = NextSpot(at, goal);
  if (next == Spot::kNowhere) return {};  // a machine is still on its way: wait
  return Go(m, at, next);
}

}  // namespace

void Level1Autoplay() { Apply(Choose()); }
