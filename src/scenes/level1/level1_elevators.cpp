// The two elevators: a trigger spot each, a ride of 10.5 s along a fixed
// route (the man carried on the outward half only), then back to the start.
#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/cue_sink.h"
#include "core/numeric.h"
#include "scenes/level1/level1_machines.h"
#include "scenes/level1/level1_state.h"

namespace {

// One stretch of a ride, from the timer value `from` down to the next
// stretch's: the elevator's speed and, while it carries, the man's.
struct RidePhase {
  int32_t from;
  double dx, dy;        // pixels per ms
  double manDx, manDy;  // zero where he is not carried
  float touchLift;      // the man is tested this much higher when it lifts him
  bool ends;            // the ride is over when this stretch comes
};

constexpr RidePhase kElevator1Ride[] = {
    {9000, 0.0, -0.125, 0.0, -0.125, 0.0f, false},
    {7500, double{0.33333334f}, 0.0, double{0.33333334f}, 0.0, 0.0f, false},
    {6000, 0.0, 0.2, 0.0, 0.2, 0.0f, false},
    {4500, 0.0, 0.0, 0.0, 0.0, 0.0f, false},
    {3000, 0.0, -0.2, 0.0, 0.0, 0.0f, false},
    {1500, -double{0.33333334f}, 0.0, 0.0, 0.0, 0.0f, false},
    {INT32_MIN, 0.0, 0.125, 0.0, 0.0, 0.0f, false},
};

// It lifts him faster than itself, but never off its floor.
constexpr RidePhase kElevator2Ride[] = {
    {9000, 0.0, double{0.033333335f}, 0.0, double{0.033333335f}, 0.0f, false},
    {7500, 0.5555555555555556, 0.0, 0.5555555555555556, 0.0, 0.0f, false},
    {6000, 0.0, -0.2, 0.0, -0.35714285714285715, 4.0f, false},
    {4500, 0.0, 0.0, 0.0, 0.0, 0.0f, false},
    {3000, 0.0, 0.16666666666666666, 0.0, 0.0, 0.0f, false},
    {1500, -0.5555555555555556, 0.0, 0.0, 0.0, 0.0f, false},
    {INT32_MIN, 0.0, 0.0, 0.0, 0.0, 0.0f, true},
};

struct Elevator {
  SceneSprite* sprite;
  int32_t* active;
  int32_t* timer;
  const RidePhase* ride;
  SpriteStart start;
  SoundId loop;
  float zoneLeft, zoneRight;  // the man's world x
  int32_t spotY;              // his integer world y standing on it (or a pixel into it)
  bool endsAtZero;            // the ride ends on a timer of 0, not only below it
  bool parksWithoutTime;      // parked again even in an update of 0 ms
};

void Park(const Elevator& lift) {
  *lift.active = 0;
  *lift.timer = 0;
  PlaceSceneSprite(lift.sprite, lift.start.x, lift.start.y, 0);
  StopCueLoop(lift.loop);
}

float Moved(float position, double speed, int32_t elapsed) {
  return static_cast<float>(double{position} + speed * elapsed);
}

// A lift that lifts its rider faster than itself takes him up to its floor
// and no further: his feet on the platform's first solid row. Less than a
// pixel above it he is standing on it; one who is higher (jumping) is left
// to the jump and the fall.
float LiftedOnto(const SceneSprite& lift, float y, float lifted) {
  const float standing =
      std::ceil(lift.y + static_cast<float>(kElevatorFloorRow)) - 45.0f - static_cast<float>(Level1.camY);
  return y < standing - 1.0f ? y : std::max(lifted, standing);
}

// A rider is a man whose body touches the lift. His walking picture is 20
// columns wider than his body, on its right: tested by the picture, a man
// in the air beside the platform's west end was carried down the shaft
// inside the block's wall, where no key could move him.
bool Carries(const SceneSprite& lift, const SceneSprite& man, float touchLift) {
  constexpr int32_t kBodyWidth = 16;
  return RectsOverlap(SaturatingTrunc(lift.x), SaturatingTrunc(lift.y), lift.frameWidth, lift.frameHeight,
                      SaturatingTrunc(static_cast<float>(Level1.camX) + man.x),
                      SaturatingTrunc((static_cast<float>(Level1.camY) - touchLift) + man.y), kBodyWidth,
                      man.frameHeight) != 0;
}

void StepElevator(const Elevator& lift, int32_t e) {
  SceneSprite& man = Level1.manWalk;
  if (*lift.active == 0) {
    const float wx = static_cast<float>(Level1.camX) + man.x;
    const int64_t wy = int64_t{Level1.camY} + SaturatingTrunc(man.y);
    // Walked up onto the floor he may stand a pixel into it: a step up lifts
    // him by half the solid rows beside his feet, so one row lifts him none.
    if (wx >= lift.zoneLeft && wx <= lift.zoneRight && (wy == lift.spotY || wy == int64_t{lift.spotY} + 1)) {
      *lift.active = 1;
      *lift.timer = kElevatorRide;
      SendPlayerValue("rumble", 100);
      StartCueLoop(lift.loop, 0);
    }
  }
  if (*lift.active == 0) {
    if (e > 0 || lift.parksWithoutTime) Park(lift);
    return;
  }
  const int32_t t = *lift.timer;
  const RidePhase* phase = lift.ride;
  while (t < phase->from) ++phase;
  if (phase->ends) {
    Park(lift);
    return;
  }
  SceneSprite& s = *lift.sprite;
  s.frame = (t / 200) % 2;
  s.x = Moved(s.x, phase->dx, e);
  s.y = Moved(s.y, phase->dy, e);
  if ((phase->manDx != 0.0 || phase->manDy != 0.0) && Carries(s, man, phase->touchLift)) {
    man.x = Moved(man.x, phase->manDx, e);
    man.y =
        phase->manDy < phase->dy ? LiftedOnto(s, man.y, Moved(man.y, phase->manDy, e)) : Moved(man.y, phase->manDy, e);
  }
  const int64_t left = int64_t{t} - e;
  if (left < 0 || (lift.endsAtZero && left == 0)) {
    Park(lift);
    return;
  }
  *lift.timer = static_cast<int32_t>(left);
}

}  // namespace

void StepElevator1(int32_t elapsed) {
  static const Elevator kLift = {&Level1.elevator1,
                                 &Level1.elevator1Active,
                                 &Level1.elevator1Timer,
                                 kElevator1Ride,
                                 kElevator1Start,
                                 kSoundElevator,
                                 630.0f,
                                 670.0f,
                                 1189,
                                 false,
                                 false};
  StepElevator(kLift, elapsed);
}

void StepElevator2(int32_t elapsed) {
  static const Elevator kLift = {&Level1.elevator2,
                                 &Level1.elevator2Active,
                                 &Level1.elevator2Timer,
                                 kElevator2Ride,
                                 kElevator2Start,
                                 kSoundElevator2,
                                 305.0f,
                                 345.0f,
                                 924,
                                 true,
                                 true};
  StepElevator(kLift, elapsed);
}

void ReleaseRumble() {
  if (!ManTouches(Level1.elevator1)) SendPlayerValue("rumble", 0);
}
