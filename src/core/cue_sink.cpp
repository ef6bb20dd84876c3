/*
 * Forwards each cue through one table of functions, which starts as the silent one so that sending
 * before SetCueSink does nothing.
 */
#include "core/cue_sink.h"

namespace {

void DropEvent(const char*, int32_t, LocalShot) {}
void DropLevel(const LevelCue&, float) {}
void DropPlayerValue(const char*, int32_t) {}
void DropAirJet(int32_t) {}
bool DropAirJetsOff() { return false; }
void DropLoopStart(int32_t, uint8_t) {}
void DropLoopStop(int32_t) {}

// The order must match CueSink's fields: airJetOn and stopLoop share a type, so the compiler would
// accept them swapped.
const CueSink kSilentSink = {DropEvent,      DropLevel,     DropPlayerValue, DropAirJet,
                             DropAirJetsOff, DropLoopStart, DropLoopStop};

// Set once by the shell at start-up; tests put their own in its place.
const CueSink* gSink = &kSilentSink;

}  // namespace

// Only the pointer is kept, so the sink must outlive its use; gSink is never null, which lets the
// senders skip a test.
void SetCueSink(const CueSink* sink) { gSink = sink != nullptr ? sink : &kSilentSink; }

void SendSingleSound(const char* name, int32_t value, LocalShot shot) { gSink->singleSound(name, value, shot); }
void SendSoundCue(const LevelCue& cue, float value) { gSink->soundCue(cue, value); }
void SendPlayerValue(const char* name, int32_t value) { gSink->playerValue(name, value); }
void SendAirJetOn(int32_t jet) { gSink->airJetOn(jet); }
bool SendAllAirJetsOff() { return gSink->allAirJetsOff(); }
void StartCueLoop(int32_t sound, uint8_t volume) { gSink->startLoop(sound, volume); }
void StopCueLoop(int32_t sound) { gSink->stopLoop(sound); }
