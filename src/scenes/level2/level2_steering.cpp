#include "scenes/level2/level2_steering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/numeric.h"
#include "core/random.h"
#include "scenes/level2/level2_state.h"

namespace {

int32_t gSteeringStyle = kSteerRotateAndThrust;

// atan in radians to 512ths of a turn, so that a right angle gives 127.
constexpr double kAngleSteps = 80.8507080078125;

void SteerRotateAndThrust(int64_t px, int64_t py, int64_t cx, int64_t cy) {
  // The left turn starts at the dead zone's edge, the right one only after it.
  if (px < cx - 8)
    Level2.turnRate = static_cast<float>(px - cx) * kPi / 304.0f;
  else if (px > cx + 8)
    Level2.turnRate = static_cast<float>(px - cx - 8) * kPi / 304.0f;
  else
    Level2.turnRate = 0.0f;
  // Whole-number thrust: reverse is two thirds as strong as forward.
  if (py < cy - 8)
    Level2.thrust = static_cast<float>((cy - py - 8) / 4);
  else if (py > cy + 8)
    Level2.thrust = static_cast<float>((cy - py + 8) / 6);
  else
    Level2.thrust = 0.0f;
}

void SteerPointToFly(int64_t px, int64_t py, int64_t cx, int64_t cy) {
  int64_t dx = px - cx, dy = py - cy;
  if (std::llabs(dx) >= 8 && std::llabs(dy) >= 8) {
    double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    Level2.steerThrust = static_cast<float>(length * 0.125);
    Level2.heading = static_cast<float>(Angle512(dx, dy) * (2.0 * kPi) / 512.0 + kPi / 2.0);
  }
  // Inside the dead zone the last steering holds; a hit's push goes on top of
  // it in each pass, never on top of the last pass's push.
  Level2.thrust = Level2.steerThrust;
  Level2.turnRate = Level2.steerTurnRate;
}

void StartThruster(SoundId playing, SoundId other, float size) {
  if (SoundIsLooping(other)) SoundStop(other);
  uint8_t volume = ThrusterVolume(size);
  if (!SoundIsLooping(playing)) SoundPlay(playing, volume, 1);
  SoundSetAttributes(playing, SaturatingTrunc(size * 500.0f + 35000.0f), volume, 0);
}

}  // namespace

// The sound library takes a byte; a thrust beyond 50 would wrap round.
uint8_t ThrusterVolume(float size) { return static_cast<uint8_t>(std::clamp(SaturatingTrunc(2.0f * size), 0, 100)); }

void SetSteeringStyle(int32_t style) { gSteeringStyle = style; }

int32_t SteeringStyle() { return gSteeringStyle; }

int32_t Angle512(int64_t dx, int64_t dy) {
  int32_t e;
  if (dy == 0)
    e = 0;
  else if (dx == 0)
    e = 127;
  else
    e = SaturatingTrunc(std::atan(std::fabs(static_cast<double>(dy)) / std::fabs(static_cast<double>(dx))) *
                        kAngleSteps);
  if (dx > 0) return dy > 0 ? e : 511 - e;
  return dy < 0 ? 256 + e : 256 - e;
}

void SteerShip() {
  // A calibration is running: the ship drifts on with what it had.
  if (Control.bannerShown != 0) return;
  int64_t px = SaturatingTrunc(PlayerPosition.x), py = SaturatingTrunc(PlayerPosition.y);
  int64_t cx = SaturatingTrunc(PlayerCentre.cx), cy = SaturatingTrunc(PlayerCentre.cy);
  if (SteeringStyle() == kSteerPointToFly)
    SteerPointToFly(px, py, cx, cy);
  else
    SteerRotateAndThrust(px, py, cx, cy);
  if (Level2.hit) {
    Level2.turnRate += kPi / 4.0f * Level2.pushX;
    Level2.thrust += static_cast<float>(NextRandom() % 20) * Level2.pushY;
  }
  UpdateThrusterSounds(Level2.thrust);
}

void UpdateThrusterSounds(float thrust) {
  if (thrust > 0.0f) {
    StartThruster(kSoundAirfront, kSoundAirback, thrust);
  } else if (thrust < 0.0f) {
    StartThruster(kSoundAirback, kSoundAirfront, -thrust);
  } else {
    if (SoundIsLooping(kSoundAirfront)) SoundStop(kSoundAirfront);
    if (SoundIsLooping(kSoundAirback)) SoundStop(kSoundAirback);
  }
}
