/*
 * Steps one shared state word; a separate stream is swapped in for one draw.
 */
#include "core/random.h"

namespace {
uint32_t gState = 1;
}

int NextRandom() {
  // Unsigned arithmetic wraps; from 1 the state becomes 2745024, giving 41.
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { gState = seed; }

uint32_t RandomState() { return gState; }

int NextRandomOf(uint32_t* stream) {
  const uint32_t game = gState;
  gState = *stream;
  const int value = NextRandom();
  *stream = gState;
  gState = game;
  return value;
}
