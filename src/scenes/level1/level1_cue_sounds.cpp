/*
 * Turns a sound code into the one-shot played at home and sends both under one cue name. Two codes
 * depend on the level's state; the others come straight from a table.
 */
#include "scenes/level1/level1_cue_sounds.h"

#include <iterator>

#include "scenes/level1/level1_arm.h"
#include "scenes/level1/level1_machines.h"
#include "scenes/level1/level1_man.h"
#include "scenes/level1/level1_state.h"

namespace {

// The codes in order, from the footstep on.
constexpr LocalShot kCodeShots[] = {
    {kSoundWalk, 5},             // kCueFootstep
    {kSoundClimbup, 10},         // kCueClimbUp
    {kSoundClimbdown, 10},       // kCueClimbDown
    {kSoundJump1, 50},           // kCueJump
    {kSoundLand, 20},            // kCueLanding
    {kSoundButton1, 65},         // kCueSwitch1
    {kSoundButton2, 50},         // kCueSwitch2
    {kSoundCavedoors, 5},        // kCueCaveDoors
    {kSoundKey, 24},             // kCueKey
    {kSoundSrot, 30},            // kCueScrapFalls
    {kSoundApple, 50},           // kCueApple
    {kSoundLaunch, 50},          // kCueRocket
    {kSoundArmoffInthebox, 50},  // kCueArmOff
};
// Checks only the number of entries; their order must follow the codes by hand, since the index is
// the code less kCueFootstep.
static_assert(kCueArmOff - kCueFootstep + 1 == std::size(kCodeShots));

// The range test comes first because it guards the table index. The cave and apple cases must
// precede the lookup, which would return their ordinary sounds.
LocalShot ShotFor(int32_t code) {
  if (code < kCueFootstep || code > kCueArmOff) return {};
  if (code == kCueFootstep && Level1.inCave != 0) return {kSoundWalkcave, 10};
  if (code == kCueJump && Level1.appleEaten != 0) return {kSoundJump2, 50};
  return kCodeShots[code - kCueFootstep];
}

}  // namespace

void SendSoundCode(int32_t code) { SendSingleSound("singlesound", code, ShotFor(code)); }
