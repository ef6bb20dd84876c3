// The program-wide pseudo-random generator. Every random value of the game
// comes from NextRandom, in the order the game logic draws them, so a seed and
// an input script fix every frame.
#pragma once

#include <cstdint>

// 0..32767: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
int NextRandom();
void SeedRandom(uint32_t seed);
uint32_t RandomState();

// The same generator stepped from a stream of its own, for a part whose draws
// must not shift the game's (the sloppy player): the game's state is as it was.
int NextRandomOf(uint32_t* stream);
