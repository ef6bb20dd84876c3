/*
 * Each list is a static inside its accessor, so it is built on first use, whatever order the
 * program's globals are set up in. The sink's functions only append, so entries stay until a test
 * clears the list, and SingleSoundCodes() filters the cue list without emptying it.
 */
#include "level1_cue_recorder.h"

#include <gtest/gtest.h>

std::vector<SentCue>& SentCues() {
  static std::vector<SentCue> cues;
  return cues;
}

std::vector<LocalShot>& SentShots() {
  static std::vector<LocalShot> shots;
  return shots;
}

std::vector<LoopCall>& LoopCalls() {
  static std::vector<LoopCall> calls;
  return calls;
}

std::vector<int> SingleSoundCodes() {
  std::vector<int> codes;
  for (const SentCue& cue : SentCues())
    if (cue.kind == "single" && cue.name == "singlesound") codes.push_back(static_cast<int>(cue.value));
  return codes;
}

namespace {

// Only this function adds to both lists, so shot n belongs to the nth "single", not to the nth
// sent cue. Clearing SentCues() alone leaves the shots behind and breaks that pairing.
void RecordSingle(const char* name, int32_t value, LocalShot shot) {
  SentCues().push_back({"single", name, double(value)});
  SentShots().push_back(shot);
}
void RecordLevel(const LevelCue& cue, float value) { SentCues().push_back({"cue", cue.name, double(value)}); }
void RecordPlayer(const char* name, int32_t value) { SentCues().push_back({"player", name, double(value)}); }
void NoAirJet(int32_t) { ADD_FAILURE() << "level 1 has no air jets"; }
bool NoAirJetsOff() {
  ADD_FAILURE() << "level 1 has no air jets";
  return false;
}
void RecordLoopStart(int32_t sound, uint8_t volume) { LoopCalls().push_back({true, sound, volume}); }
void RecordLoopStop(int32_t sound) { LoopCalls().push_back({false, sound, 0}); }

const CueSink kRecorder = {RecordSingle, RecordLevel,     RecordPlayer,  NoAirJet,
                           NoAirJetsOff, RecordLoopStart, RecordLoopStop};

// Before any test runs, so that no cue of any test goes astray.
const bool gInstalled = (SetCueSink(&kRecorder), true);

}  // namespace

const CueSink& RecordingCueSink() { return kRecorder; }
