// Mixing cost: one second of 44.1 kHz stereo output per iteration. Arguments:
// the number of voices; what changes every 10 ms on every voice: 0 nothing,
// 1 the frequency, 2 frequency, volume and pan (a change glides over 4 ms, so
// with 1 and 2 glides run 40 % of the time); and whether the voices are spread
// over the stereo field (1) or centred, as the game plays most of its sounds
// (0). The "x_realtime" counter is seconds of sound mixed per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/mix_kernels.h"
#include "audio/mixer.h"
#include "core/numeric.h"

namespace {

DecodedSound Tone(int channels, int rate, double hz) {
  DecodedSound sound;
  sound.channels = channels;
  sound.rate = rate;
  for (int i = 0; i < rate * 2; ++i)
    for (int c = 0; c < channels; ++c)
      sound.samples.push_back(
          static_cast<int16_t>(SaturatingTrunc(8000.0 * std::sin(2.0 * M_PI * hz * (c + 1) * i / rate))));
  return sound;
}

void MixVoices(benchmark::State& state, int channels) {
  const int voices = static_cast<int>(state.range(0));
  const int64_t changes = state.range(1);
  const bool spread = state.range(2) != 0;
  MixerReset();
  std::vector<ChannelHandle> playing;
  SampleHandle sample = 0;
  for (int v = 0; v < voices; ++v) {
    // Three voices per sample, as in the game; half the samples at 22,050 Hz.
    if (v % kPlaybacksPerSample == 0) sample = MixerLoadSample(Tone(channels, v % 2 ? 22050 : 44100, 220.0 + v));
    ChannelHandle channel = MixerGetChannel(sample);
    MixerSetLooping(channel, true);
    MixerSetAttributes(channel, -1, 20 + v % 40, spread ? (v * 37) % 201 - 100 : 0);
    MixerPlay(channel);
    playing.push_back(channel);
  }
  constexpr size_t kBlock = kMixRate / 100;
  std::vector<int16_t> out(kBlock * 2);
  uint32_t tick = 0;
  for (auto _ : state) {
    for (int block = 0; block < 100; ++block, ++tick) {
      for (int v = 0; v < voices && changes != 0; ++v) {
        const int32_t frequency = 20000 + static_cast<int32_t>((v * 7919u + tick * 104729u) % 40000u);
        const int32_t volume = changes == 2 ? 20 + static_cast<int32_t>((tick + v) % 40) : -1;
        const int32_t pan = changes == 2 ? static_cast<int32_t>((tick * 3 + v) % 200) - 100 : -101;
        MixerSetAttributes(playing[v], frequency, volume, pan);
      }
      MixerRender(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  MixerReset();
}

void BM_MixMonoVoices(benchmark::State& state) { MixVoices(state, 1); }
void BM_MixStereoVoices(benchmark::State& state) { MixVoices(state, 2); }

// The loops every processor runs, for comparison with the vectorised ones.
void BM_MixMonoVoicesPortable(benchmark::State& state) {
  UseVectorKernels(false);
  MixVoices(state, 1);
  UseVectorKernels(true);
}

void VoiceCounts(benchmark::internal::Benchmark* b) {
  b->ArgNames({"voices", "changes", "spread"});
  for (int voices : {8, 32, 64}) b->Args({voices, 1, 1});
  b->Args({32, 1, 0});
  b->Args({32, 0, 1});
  b->Args({32, 2, 1});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MixMonoVoices)->Apply(VoiceCounts);
BENCHMARK(BM_MixStereoVoices)->Apply(VoiceCounts);
BENCHMARK(BM_MixMonoVoicesPortable)
    ->ArgNames({"voices", "changes", "spread"})
    ->Args({32, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
