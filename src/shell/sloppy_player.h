// The sloppy player: a person's hands on top of an autopilot. The autopilot
// says each pass where it wants the player position; the sloppy player hands
// the game what a person in front of the screen would do with that wish. He
// reacts 100..300 ms late, lets go of a direction early or late (stopping
// short, or carrying the man and the ship past the place they aimed for),
// lifts his hand off in the middle of a long walk, stops now and then, and
// once in a while steps the wrong way for a moment. The autopilots look at
// the game as it is, so they mend what he spoils on their next passes.
//
// It draws from a random stream of its own (through NextRandom), so the
// game's own draws stay where they were, and it goes by the frame clock, so a
// headless run or a demo plays it the same every time.
#pragma once

#include <cstdint>

#include "core/control_block.h"

// How sloppy he is. Times in milliseconds, chances in per cent; a chance of 0
// or a gap of 0 leaves that habit out (the tests take them one at a time).
struct SloppyHabits {
  int32_t reactionMin = 100, reactionMax = 300;  // what he sees reaches his hands this late
  int32_t reactionHold = 800;                    // a reaction time holds for about this long
  int32_t earlyChance = 30;                      // he lets go as soon as he sees he should,
  int32_t earlyMax = 80;                         //   within this, instead of a reaction later
  int32_t lateChance = 45;                       // he lets go late, by
  int32_t lateMin = 50, lateMax = 250;           //   this much more
  int32_t liftChance = 20;                       // in a long hold he lifts his hand off a moment:
  int32_t liftAfterMin = 300, liftAfterMax = 1500;
  int32_t liftMin = 100, liftMax = 300;
  int32_t pauseGapMin = 10000, pauseGapMax = 30000;  // he stops now and then, hands still,
  int32_t pauseMin = 500, pauseMax = 2000;           //   for this long
  int32_t slipGapMin = 8000, slipGapMax = 25000;     // and steps the wrong way
  int32_t slipMin = 100, slipMax = 250;              //   for this long
};

// A fresh player for `seed`: his stream is the seed's own, apart from the
// game's; the next pass is the first he sees.
void StartSloppyPlayer(uint32_t seed, const SloppyHabits& habits = SloppyHabits{});
// What the autopilot wanted before now is forgotten, as when a new scene
// starts or the autopilot takes over again: his hands rest until he has seen
// the new one for a reaction time.
void ForgetSloppyWishes();
// One pass: what the autopilot wants at frame clock `now` in, what his hands
// do out. The position is on the tracker's scale about `centre`.
PlayerPoint SloppyPlayerPass(uint32_t now, PlayerPoint wanted, CentrePoint centre);
