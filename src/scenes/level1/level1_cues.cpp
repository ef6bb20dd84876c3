/*
 * Turns the man's distance from the machines into loop levels and switches the background sound at
 * the cave. Distances are taken in world pixels, the camera's position plus his place on the
 * screen, so they depend on both being up to date. TestCave also leaves inCave for the footstep's
 * choice of sound.
 */
#include "scenes/level1/level1_cues.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "audio/sound_list.h"
#include "core/cue_sink.h"
#include "core/numeric.h"
#include "scenes/level1/level1_cue_sounds.h"
#include "scenes/level1/level1_state.h"

namespace {

constexpr int32_t kEscalatorPoints = 20;
constexpr int32_t kCaveLeft = 1697;
constexpr int32_t kCaveRight = 2048;
constexpr int32_t kCaveTop = 968;
constexpr int32_t kLoopVolume = 30;

float ManWorldX() { return static_cast<float>(Level1.camX) + Level1.manWalk.x; }
float ManWorldY() { return static_cast<float>(Level1.camY) + Level1.manWalk.y; }

// The distance from the man to a world point, each axis truncated first.
float DistanceTo(float x, float y) {
  const double dx = SaturatingTrunc(ManWorldX() - x);
  const double dy = SaturatingTrunc(ManWorldY() - y);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// An elevator that is not riding still sends 0, so its level does not stay at the last value.
void SendElevatorLevel(const LevelCue& cue, const SceneSprite& elevator, int32_t riding, float radius, float factor) {
  const float d = DistanceTo(elevator.x, elevator.y);
  SendSoundCue(cue, riding != 0 ? ProximityLevel(d, radius, factor) : 0.0f);
}

}  // namespace

float ProximityLevel(float d, float radius, float factor) {
  // Written as a negated test so that a NaN distance also gives 0.
  if (!(d >= 0 && d <= radius)) return 0.0f;
  // At d 300 with factor -0.0025 the root's argument is 0.25 and the level 0.5.
  return std::sqrt(std::max(d * factor + 1.0f, 0.0f));
}

float EscalatorLevel(float meanDistance) {
  if (!(meanDistance < 400.0f)) return 0.0f;
  return std::sqrt(std::max(meanDistance * -0.0025f + 1.0f, 0.0f));
}

// Averages the distances to 20 points on row 904, from x 404 to 1012 in steps of 32. The 0.05 is
// one over kEscalatorPoints, so the two must change together.
void SendEscalatorLevel() {
  const Level1State& s = Level1;
  const double dy = SaturatingTrunc(static_cast<float>(s.camY - 904) + s.manWalk.y);
  double sum = 0.0;
  for (int32_t k = 0; k < kEscalatorPoints; ++k) {
    const double dx = SaturatingTrunc(ManWorldX() - static_cast<float>(404 + 32 * k));
    sum += std::sqrt(dx * dx + dy * dy);
  }
  SendSoundCue(kEscalatorCue, EscalatorLevel(static_cast<float>(0.05 * sum)));
}

void SendElevator1Level() {
  SendElevatorLevel(kElevator1Cue, Level1.elevator1, Level1.elevator1Active, 400.0f, -0.0025f);
}

void SendElevator2Level() {
  SendElevatorLevel(kElevator2Cue, Level1.elevator2, Level1.elevator2Active, 300.0f, -0.0033333334f);
}

void TestCave() {
  const float wx = ManWorldX(), wy = ManWorldY();
  // The test uses the top of his picture: standing on the cave's roof at 969 he is at 924, still
  // outside.
  const bool inCave = wx >= kCaveLeft && wx <= kCaveRight && wy >= kCaveTop;
  SendSingleSound("cave", inCave ? 1 : 0);
  SoundSetAttributes(kSoundBgloop, -1, inCave ? 0 : kLoopVolume, 0);
  SoundSetAttributes(kSoundBgcaveloop, -1, inCave ? kLoopVolume : 0, 0);
  Level1.inCave = inCave ? 1 : 0;
}

void SendScopeLevel() { SendSoundCue(kScopeLevelCue, ProximityLevel(DistanceTo(398.0f, 349.0f), 400.0f, -0.0025f)); }
