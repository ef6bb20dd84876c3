// Level 1's tests link this recorder in place of the outgoing messages: every
// cue and player value the level sends is kept, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SentCue {
  std::string kind;  // "single", "player" or "cue"
  std::string name;
  double value;
  bool operator==(const SentCue&) const = default;
};

std::vector<SentCue>& SentCues();

inline SentCue Single(const char* name, double value) { return {"single", name, value}; }
inline SentCue Player(const char* name, double value) { return {"player", name, value}; }
// The "singlesound" codes among the cues, in order.
std::vector<int> SingleSoundCodes();
