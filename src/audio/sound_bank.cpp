#include "audio/sound_bank.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_table.h"
#include "core/data_path.h"
#include "core/trace.h"

SoundSlot SoundBank[kSoundSlots];

namespace {

// Ids come from the scenes' own tables, but a wrong one must not reach past the bank.
SoundSlot* SlotFor(SoundId id) { return id >= 0 && id < kSoundSlots ? &SoundBank[id] : nullptr; }

// One sound of the bank's loading: decoded on the loading thread, taken into
// the mixer by the game's thread, in the table's load order.
struct LoadingSound {
  SoundId id = 0;
  const char* path = nullptr;  // as the game names it
  std::string file;            // where it was found
  DecodedSound sound;
  bool decoded = false;
};

// What the game asked of a sound that was not decoded yet, done once it is.
struct OwedPlay {
  bool play = false;
  uint8_t volume = 0;
  int loop = 0;
  bool attributes = false;
  int32_t frequency = -1, attributeVolume = -1, pan = 0;
};

struct Loading {
  std::vector<LoadingSound> sounds;
  std::thread thread;
  std::mutex lock;
  std::condition_variable decodedOne;
  size_t decoded = 0;  // sounds[0 .. decoded) are done (under lock)
  size_t taken = 0;    // sounds[0 .. taken) are in the bank (game thread only)
  // Index into `sounds` of each slot still being loaded, -1 for none.
  int index[kSoundSlots];
  OwedPlay owed[kSoundSlots];
  Loading() {
    for (int& i : index) i = -1;
  }
};

Loading gLoading;
SoundDecoder gDecoder = DecodeMp3File;

void DecodeAll() {
  for (size_t n = 0; n < gLoading.sounds.size(); ++n) {
    LoadingSound& s = gLoading.sounds[n];
    s.file = MapDataPath(s.path);
    s.decoded = gDecoder(s.file, &s.sound);
    std::lock_guard<std::mutex> guard(gLoading.lock);
    gLoading.decoded = n + 1;
    gLoading.decodedOne.notify_all();
  }
}

// Gives a decoded sound its slot, and tells what was wrong with its file.
void PutIntoSlot(SoundSlot* slot, const char* path, const std::string& file, const DecodedSound& sound, bool decoded) {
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
}

void PlayNow(SoundSlot* slot, uint8_t volume, int loop) {
  const ChannelHandle channel = MixerGetChannel(slot->sample);
  MixerSetLooping(channel, loop == 1);
  MixerSetAttributes(channel, -1, volume, 0);
  slot->channel = channel;
  if (!MixerPlay(channel)) TraceLog("cant play sample");
}

// Takes the decoded sounds up to `count` into the bank, in load order, and
// plays what was owed to them.
void TakeUpTo(size_t count) {
  for (; gLoading.taken < count; ++gLoading.taken) {
    LoadingSound& s = gLoading.sounds[gLoading.taken];
    SoundSlot* slot = &SoundBank[s.id];
    PutIntoSlot(slot, s.path, s.file, s.sound, s.decoded);
    s.sound = DecodedSound{};
    gLoading.index[s.id] = -1;
    OwedPlay& owed = gLoading.owed[s.id];
    if (owed.play) PlayNow(slot, owed.volume, owed.loop);
    if (owed.play && owed.attributes) MixerSetAttributes(slot->channel, owed.frequency, owed.attributeVolume, owed.pan);
    owed = OwedPlay{};
  }
}

size_t DecodedSoFar() {
  std::lock_guard<std::mutex> guard(gLoading.lock);
  return gLoading.decoded;
}

// Whether the slot's sound is in the bank. Without a device the mix follows
// the game clock, so the game waits for the sound here and the mix is the
// same whatever the loading's pace; a device's mix is heard live, so the
// frame goes on and the sound plays once it is in.
bool Settled(SoundId id) {
  const int index = gLoading.index[id];
  if (index < 0) return true;
  if (AudioDeviceRunning()) {
    TakeUpTo(DecodedSoFar());
  } else {
    std::unique_lock<std::mutex> guard(gLoading.lock);
    gLoading.decodedOne.wait(guard, [&] { return gLoading.decoded > static_cast<size_t>(index); });
    guard.unlock();
    TakeUpTo(static_cast<size_t>(index) + 1);
  }
  return gLoading.index[id] < 0;
}

}  // namespace

void StartSoundLoading() {
  FinishSoundLoading();
  if (AudioDeviceFailed()) TraceLog("**BASS version 2.1 was not loaded\n");
  gLoading.sounds.clear();
  gLoading.decoded = 0;
  gLoading.taken = 0;
  for (SoundId id : kSoundLoadOrder) {
    // A slot loaded again waits for its newest sound.
    gLoading.index[id] = static_cast<int>(gLoading.sounds.size());
    gLoading.owed[id] = OwedPlay{};
    LoadingSound s;
    s.id = id;
    s.path = kSoundTable[id].path;
    gLoading.sounds.push_back(std::move(s));
  }
  gLoading.thread = std::thread(DecodeAll);
}

void TakeDecodedSounds() {
  if (gLoading.taken < gLoading.sounds.size()) TakeUpTo(DecodedSoFar());
}

void FinishSoundLoading() {
  if (gLoading.thread.joinable()) gLoading.thread.join();
  TakeUpTo(gLoading.sounds.size());
}

bool SoundsStillLoading() { return gLoading.taken < gLoading.sounds.size(); }

void SoundInit() {
  StartSoundLoading();
  FinishSoundLoading();
}

void SoundLoad(SoundId id, const char* path) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr) return;
  FinishSoundLoading();
  DecodedSound sound;
  const std::string file = MapDataPath(path);
  const bool decoded = gDecoder(file, &sound);
  PutIntoSlot(slot, path, file, sound, decoded);
  slot->looping = 0;
}

void SoundPlay(SoundId id, uint8_t volume, int loop) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr) return;
  if (!Settled(id)) {
    OwedPlay& owed = gLoading.owed[id];
    // A loop waiting for its sound counts as running.
    if (slot->looping != 0 && owed.play) return;
    owed = OwedPlay{true, volume, loop};
    slot->looping = static_cast<uint8_t>(loop);
    return;
  }
  // A running loop is neither restarted nor changed.
  if (slot->looping != 0 && MixerIsActive(slot->channel)) return;
  PlayNow(slot, volume, loop);
  slot->looping = static_cast<uint8_t>(loop);
}

void SoundSetAttributes(SoundId id, int32_t frequency, int32_t volume, int32_t pan) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr) return;
  if (!Settled(id)) {
    OwedPlay& owed = gLoading.owed[id];
    // Without a play there is no channel to change, as for a slot never played.
    if (!owed.play) return;
    owed.attributes = true;
    owed.frequency = frequency;
    owed.attributeVolume = volume;
    owed.pan = pan;
    return;
  }
  MixerSetAttributes(slot->channel, frequency, volume, pan);
}

void SoundStop(SoundId id) {
  SoundSlot* slot = SlotFor(id);
  if (slot == nullptr || slot->looping == 0) return;
  if (!Settled(id)) {
    gLoading.owed[id] = OwedPlay{};
  } else {
    MixerStop(slot->channel);
  }
  slot->looping = 0;
}

uint8_t SoundIsLooping(SoundId id) {
  const SoundSlot* slot = SlotFor(id);
  return slot != nullptr ? slot->looping : 0;
}

void SoundSetMasterVolume(int32_t volume) { MixerSetMasterVolume(volume); }

void SoundBankClear() {
  FinishSoundLoading();
  for (SoundSlot& slot : SoundBank) slot = SoundSlot{};
  MixerReset();
}

void SetSoundDecoder(SoundDecoder decoder) { gDecoder = decoder != nullptr ? decoder : DecodeMp3File; }
