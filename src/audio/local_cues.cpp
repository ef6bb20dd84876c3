#include "audio/local_cues.h"

#include "core/numeric.h"

namespace {

const LocalSoundCalls kSoundBankCalls = {SoundPlay, SoundSetAttributes, SoundStop};
const LocalSoundCalls* gCalls = &kSoundBankCalls;

void PlayShot(const char*, int32_t, LocalShot shot) {
  if (shot.sound >= 0) gCalls->play(shot.sound, shot.volume, 0);
}

void FollowLevel(const LevelCue& cue, float value) {
  if (cue.loop < 0) return;
  // The product stays a float, as the cue's volume always was; a cue out of
  // range saturates instead of wrapping.
  gCalls->setAttributes(cue.loop, -1, SaturatingTrunc(value * static_cast<float>(cue.factor)), 0);
}

void NoPlayerValue(const char*, int32_t) {}
void NoAirJet(int32_t) {}
bool NoAirJetsOff() { return false; }
void StartLoop(int32_t sound, uint8_t volume) { gCalls->play(sound, volume, 1); }
void StopLoop(int32_t sound) { gCalls->stop(sound); }

const CueSink kLocalSink = {PlayShot, FollowLevel, NoPlayerValue, NoAirJet, NoAirJetsOff, StartLoop, StopLoop};

}  // namespace

const CueSink& LocalCueSink() { return kLocalSink; }

void SetLocalSoundCalls(const LocalSoundCalls* calls) { gCalls = calls != nullptr ? calls : &kSoundBankCalls; }
