// The mode decides once, at start-up, where the scenes' cues go: to the
// installation's peers, or to the game's own sound bank.
#pragma once

#include <cstdint>

#include "core/cue_sink.h"

const CueSink& CueSinkFor(int32_t controlMode);
