#include "audio/sound_bank.h"

#include "audio/audio_output.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_table.h"
#include "core/data_path.h"
#include "core/trace.h"

SoundSlot SoundBank[kSoundSlots];

namespace {

// Ids come from the scenes' own tables, but a wrong one must not reach past the bank.
SoundSlot* SlotFor(SoundId id) { return id >= 0 && id < kSoundSlots ? &SoundBank[id] : nullptr; }

}  // namespace

void SoundInit() {
  if (AudioDeviceFailed()) TraceLog("**BASS version 2.1 was not loaded\n");
  for (SoundId id : kSoundLoadOrder) SoundLoad(id, kSoundTable[id].path);
}

void SoundLoad(SoundId id, const char* path) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr) return;
  DecodedSound sound;
  const std::string file = MapDataPath(path);
  const bool decoded = DecodeMp3File(file, &sound);
  const std::string shortfall = decoded ? DecodedSoundShortfall(sound) : "";
  // What a damaged file decodes to past its damage cannot be trusted to be
  // sound at all; a cut one is whole up to its end and plays.
  slot->sample = decoded && !sound.damaged ? MixerLoadSample(sound) : 0;
  if (slot->sample == 0) TraceLog("error load sample %s", path);
  if (!shortfall.empty()) {
    TraceLog("SoundLoad: %s %s", path, shortfall.c_str());
    WarnBadDataFile(file, shortfall + (slot->sample == 0 ? "; the sound stays silent" : ""));
  } else if (slot->sample == 0) {
    WarnUnreadableDataFile(file);
  }
  slot->looping = 0;
}

void SoundPlay(SoundId id, uint8_t volume, int loop) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr) return;
  // A running loop is neither restarted nor changed.
  if (slot->looping != 0 && MixerIsActive(slot->channel)) return;
  const ChannelHandle channel = MixerGetChannel(slot->sample);
  MixerSetLooping(channel, loop == 1);
  MixerSetAttributes(channel, -1, volume, 0);
  slot->channel = channel;
  if (!MixerPlay(channel)) TraceLog("cant play sample");
  slot->looping = static_cast<uint8_t>(loop);
}

void SoundSetAttributes(SoundId id, int32_t frequency, int32_t volume, int32_t pan) {
  if (SoundSlot* slot = SlotFor(id)) MixerSetAttributes(slot->channel, frequency, volume, pan);
}

void SoundStop(SoundId id) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr || slot->looping == 0) return;
  MixerStop(slot->channel);
  slot->looping = 0;
}

uint8_t SoundIsLooping(SoundId id) {
  const SoundSlot* slot = SlotFor(id);
  return slot != nullptr ? slot->looping : 0;
}

void SoundSetMasterVolume(int32_t volume) { MixerSetMasterVolume(volume); }

void SoundBankClear() {
  for (SoundSlot& slot : SoundBank) slot = SoundSlot{};
  MixerReset();
}
