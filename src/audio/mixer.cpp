/*
 * Keeps the samples, their voices and the master level in one object, whose lock every public
 * function takes before touching it. Loading a sample reserves a fixed block of neighbouring
 * voices; MixerGetChannel picks one of them, resets it and issues a handle with a new generation,
 * and MixerPlay starts it. Later calls reach the voice through that handle and fail once its
 * generation has been replaced. MixerRender sums the voices that are not idle and applies the
 * master level.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "audio/mix_voice.h"

namespace {

// A handle is an index (plus one, so that 0 stays free) in the low bits and a
// generation above it; the top bit tells sample handles from channel handles.
constexpr uint32_t kIndexBits = 12;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// 31 - 12 = 19 bits, so that a generation shifted into place stays clear of kSampleTag.
constexpr uint32_t kGenerationMask = (1u << (31 - kIndexBits)) - 1;
constexpr uint32_t kSampleTag = 0x80000000u;
// The index plus one must fit in 12 bits, which allows 4095 voices.
constexpr size_t kMaxVoices = kIndexMask;
constexpr size_t kMixChunk = 512;  // frames mixed per pass over the voices

struct Sample {
  SampleData sound;
  uint32_t generation = 0;
  size_t firstVoice = 0;
  int voiceCount = 0;
};

struct Mixer {
  std::mutex lock;
  std::deque<Sample> samples;  // voices point into it, so it must not move
  std::vector<MixVoice> voices;
  std::vector<uint32_t> voiceGenerations;
  // Never restarts, so that no handle issued before a reset matches again.
  uint32_t nextGeneration = 0;
  uint64_t nextStart = 0;
  Gain master;
  // Wide enough for a full mixer: 4095 voices of at most 32768 each add up to about 134 million.
  int32_t mixLeft[kMixChunk] = {};
  int32_t mixRight[kMixChunk] = {};
};

// Built on the first call, which C++ makes thread-safe, so it does not matter which thread comes
// first.
Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

uint32_t NextGeneration(Mixer& m) {
  m.nextGeneration = (m.nextGeneration + 1) & kGenerationMask;
  return m.nextGeneration;
}

// Generation 3 and index 4 give 3 * 4096 + 5 = 12293.
uint32_t MakeHandle(uint32_t generation, size_t index) {
  return (generation << kIndexBits) | static_cast<uint32_t>(index + 1);
}

// The voice a channel handle addresses, or null.
MixVoice* FindVoice(Mixer& m, ChannelHandle channel) {
  if ((channel & kSampleTag) != 0) return nullptr;
  uint32_t index = channel & kIndexMask;
  if (index == 0 || index > m.voices.size()) return nullptr;
  // MixerGetChannel replaces the stored generation, so handles from the voice's earlier playbacks
  // stop here.
  if (m.voiceGenerations[index - 1] != channel >> kIndexBits) return nullptr;
  return &m.voices[index - 1];
}

Sample* FindSample(Mixer& m, SampleHandle sample) {
  if ((sample & kSampleTag) == 0) return nullptr;
  uint32_t index = sample & kIndexMask;
  if (index == 0 || index > m.samples.size()) return nullptr;
  Sample& s = m.samples[index - 1];
  // The tag bit is removed first; left in, it would end up in the generation and nothing would
  // match.
  return s.generation == ((sample & ~kSampleTag) >> kIndexBits) ? &s : nullptr;
}

// The voice of `s` that a new playback gets: an idle one, else one fading
// out, else the playing one that started first.
size_t ChooseVoice(const Mixer& m, const Sample& s) {
  // SIZE_MAX stands for none found. As each sample has at least one voice, one of the two is set
  // whenever no idle voice turns up.
  size_t fading = SIZE_MAX, oldest = SIZE_MAX;
  for (size_t i = s.firstVoice; i < s.firstVoice + static_cast<size_t>(s.voiceCount); ++i) {
    const MixVoice& v = m.voices[i];
    if (v.state == VoiceState::kIdle) return i;
    if (v.state == VoiceState::kFading) {
      if (fading == SIZE_MAX) fading = i;
    } else if (oldest == SIZE_MAX || v.startOrder < m.voices[oldest].startOrder) {
      oldest = i;
    }
  }
  return fading != SIZE_MAX ? fading : oldest;
}

}  // namespace

SampleHandle MixerLoadSample(const DecodedSound& sound, int maxPlaybacks) {
  // The voices mix one or two planes only, and MixInto subtracts one from the frame count, so an
  // empty sound must not get in.
  if (sound.channels < 1 || sound.channels > 2 || sound.Frames() == 0) return 0;
  if (sound.rate < kMinFrequency || sound.rate > kMaxFrequency) return 0;
  // Positions are 32.32 fixed point.
  if (sound.Frames() >= (size_t{1} << 31)) return 0;
  if (maxPlaybacks < 1) return 0;
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  if (m.samples.size() >= kIndexMask || m.voices.size() + static_cast<size_t>(maxPlaybacks) > kMaxVoices) return 0;
  Sample s;
  s.sound = SampleDataFrom(sound);
  s.generation = NextGeneration(m);
  // The sample's voices are appended right after this index, giving the unbroken range that
  // ChooseVoice walks.
  s.firstVoice = m.voices.size();
  s.voiceCount = maxPlaybacks;
  const size_t sampleIndex = m.samples.size();
  for (int i = 0; i < maxPlaybacks; ++i) {
    m.voices.emplace_back();
    // This generation is not handed out. A voice is reachable only after MixerGetChannel has
    // prepared it, so the other calls can count on its sound being set.
    m.voiceGenerations.push_back(NextGeneration(m));
  }
  m.samples.push_back(std::move(s));
  return kSampleTag | MakeHandle(m.samples[sampleIndex].generation, sampleIndex);
}

ChannelHandle MixerGetChannel(SampleHandle sample) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  Sample* s = FindSample(m, sample);
  if (s == nullptr) return 0;
  size_t index = ChooseVoice(m, *s);
  MixVoice& v = m.voices[index];
  // Cuts off whatever the voice was still playing, without a fade. The voice stays idle until
  // MixerPlay, so asking for a second channel before playing the first returns the same voice and
  // makes the first handle stale.
  v.Prepare(&s->sound);
  m.voiceGenerations[index] = NextGeneration(m);
  return MakeHandle(m.voiceGenerations[index], index);
}

bool MixerSetLooping(ChannelHandle channel, bool loop) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  MixVoice* v = FindVoice(m, channel);
  if (v == nullptr) return false;
  v->loop = loop;
  return true;
}

bool MixerSetAttributes(ChannelHandle channel, int32_t frequency, int32_t volume, int32_t pan) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  MixVoice* v = FindVoice(m, channel);
  if (v == nullptr) return false;
  if (frequency == 0) frequency = v->sound->rate;
  // The lower limit also keeps the step above zero, which MixInto divides by. Any negative
  // frequency leaves the setting alone, whereas for volume and pan only the exact marker does:
  // volume -5 becomes 0.
  if (frequency > 0) v->frequency = std::clamp(frequency, kMinFrequency, kMaxFrequency);
  if (volume != -1) v->volume = std::clamp(volume, 0, 100);
  if (pan != -101) v->pan = std::clamp(pan, -100, 100);
  v->Retarget();
  return true;
}

bool MixerPlay(ChannelHandle channel) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  MixVoice* v = FindVoice(m, channel);
  if (v == nullptr) return false;
  // Counted under the lock, so that ChooseVoice can tell which playback started first even if a
  // voice is restarted.
  v->Start(++m.nextStart);
  return true;
}

bool MixerStop(ChannelHandle channel) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  MixVoice* v = FindVoice(m, channel);
  if (v == nullptr) return false;
  v->Release();
  return true;
}

bool MixerIsActive(ChannelHandle channel) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  MixVoice* v = FindVoice(m, channel);
  return v != nullptr && v->state == VoiceState::kPlaying;
}

void MixerSetMasterVolume(int32_t volume) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  const int32_t level = GainFromPercent(std::clamp(volume, 0, 100));
  // Over silence a jump cannot click, and a glide would let the first
  // milliseconds of the sounds started next through at the old level.
  const bool silent =
      std::none_of(m.voices.begin(), m.voices.end(), [](const MixVoice& v) { return v.state != VoiceState::kIdle; });
  if (silent) {
    // Also drops a glide still in progress, which would otherwise go on moving the level.
    m.master = Gain{};
    m.master.value = m.master.target = level;
  } else {
    m.master.SetTarget(level, kRampFrames);
  }
}

void MixerRender(int16_t* out, size_t frames) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  while (frames > 0) {
    // The sums hold 512 frames, so a request for 1024 takes two passes, with voices and master
    // glide carrying on between them.
    const size_t n = std::min(frames, kMixChunk);
    std::fill(m.mixLeft, m.mixLeft + n, 0);
    std::fill(m.mixRight, m.mixRight + n, 0);
    for (MixVoice& v : m.voices)
      if (v.state != VoiceState::kIdle) v.MixInto(m.mixLeft, m.mixRight, n);
    // Runs even when no voice sounds, so that a master glide still moves on and silence is written
    // to `out`.
    ApplyMaster(&m.master, m.mixLeft, m.mixRight, out, n);
    out += n * 2;
    frames -= n;
  }
}

int MixerSoundingVoices() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  int count = 0;
  for (const MixVoice& v : m.voices) count += v.state != VoiceState::kIdle ? 1 : 0;
  return count;
}

// Voices point into the samples, so both go under one hold of the lock and MixerRender cannot meet
// a voice without its sample. Sounds stop at once, without a fade.
void MixerReset() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  m.samples.clear();
  m.voices.clear();
  m.voiceGenerations.clear();
  m.master = Gain{};
}
