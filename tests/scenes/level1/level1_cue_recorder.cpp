#include "level1_cue_recorder.h"

#include "osc/outgoing.h"

std::vector<SentCue>& SentCues() {
  static std::vector<SentCue> cues;
  return cues;
}

std::vector<int> SingleSoundCodes() {
  std::vector<int> codes;
  for (const SentCue& cue : SentCues())
    if (cue.kind == "single" && cue.name == "singlesound") codes.push_back(static_cast<int>(cue.value));
  return codes;
}

void SendSingleSound(const char* name, int32_t value) { SentCues().push_back({"single", name, double(value)}); }
void SendPlayerValue(const char* name, int32_t value) { SentCues().push_back({"player", name, double(value)}); }
void SendSoundCue(const char* name, float value) { SentCues().push_back({"cue", name, double(value)}); }
