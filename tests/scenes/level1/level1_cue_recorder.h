// Level 1's tests send every cue to this recorder, the cue sink from the
// program's start: every cue and player value the level sends is kept, in
// order, and the bank loops it starts and stops apart from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cue_sink.h"

struct SentCue {
  std::string kind;  // "single", "player" or "cue"
  std::string name;
  double value;
  bool operator==(const SentCue&) const = default;
};

std::vector<SentCue>& SentCues();
// The local shot of each "single", in the same order.
std::vector<LocalShot>& SentShots();

struct LoopCall {
  bool start;
  int32_t sound;
  int32_t volume;  // 0 for a stop
  bool operator==(const LoopCall&) const = default;
};
std::vector<LoopCall>& LoopCalls();

// The recorder, to put back after a test gave the cues to another sink.
const CueSink& RecordingCueSink();

inline SentCue Single(const char* name, double value) { return {"single", name, value}; }
inline SentCue Player(const char* name, double value) { return {"player", name, value}; }
// The "singlesound" codes among the cues, in order.
std::vector<int> SingleSoundCodes();
