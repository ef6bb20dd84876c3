#include "audio/audio_output.h"

#include <string>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "audio/wav_writer.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/warnings.h"

namespace {

bool gNoSound = false;
std::string gAudioOut;

const AudioDevice* gDeviceKind = nullptr;
bool gStarted = false;
bool gDevice = false;
bool gDeviceFailed = false;
WavWriter gWav;
bool gFileFailed = false;
// Milliseconds times the mix rate not yet turned into whole frames, so that
// ticks of any length add up to exactly 44.1 frames per millisecond.
uint64_t gRemainder = 0;
// Without a device nobody hears a stall's sound: past this much the mixer
// leaves it out instead of spending the time to mix it.
constexpr int32_t kLongestCatchUpMs = 1000;

void RenderForDevice(int16_t* out, size_t frames) { MixerRender(out, frames); }

}  // namespace

bool AudioOpenFile(std::string* error) {
  if (gAudioOut.empty() || gWav.file != nullptr) return true;
  gFileFailed = !WavOpen(&gWav, gAudioOut);
  if (gFileFailed) *error = "cannot write sound output " + gAudioOut;
  return !gFileFailed;
}

bool AudioFileFailed() { return gFileFailed; }

bool AudioStartOutput(const AudioStartSettings& settings) {
  if (gStarted) return !gDeviceFailed;
  gStarted = true;
  std::string error;
  if (!AudioOpenFile(&error)) TellUser("%s", error.c_str());
  // A WAV file follows the game clock, so it rules out a device as well.
  if (settings.device == nullptr || gNoSound || !gAudioOut.empty()) return true;
  gDeviceKind = settings.device;
  gDevice = gDeviceKind->open(RenderForDevice, &error);
  gDeviceFailed = !gDevice;
  if (gDeviceFailed) TellUser("no audio device: SDL said %s; playing silent", error.c_str());
  return gDevice;
}

bool AudioDeviceFailed() { return gDeviceFailed; }

bool AudioDeviceRunning() { return gDevice; }

void AudioClockTick(int32_t elapsedMs) {
  if (gDevice || elapsedMs <= 0) return;
  if (elapsedMs > kLongestCatchUpMs) {
    TraceLog("audio: the game clock jumped %d ms; %d ms of it are mixed, the rest left out", elapsedMs,
             kLongestCatchUpMs);
    elapsedMs = kLongestCatchUpMs;
  }
  const uint64_t total = static_cast<uint64_t>(elapsedMs) * kMixRate + gRemainder;
  size_t frames = static_cast<size_t>(total / 1000);
  gRemainder = total % 1000;
  int16_t buffer[1024 * 2];
  while (frames > 0) {
    const size_t n = frames < 1024 ? frames : 1024;
    MixerRender(buffer, n);
    WavWrite(&gWav, buffer, n);
    frames -= n;
  }
}

void AudioShutdown() {
  if (gDevice) gDeviceKind->close();
  gDevice = false;
  if (gWav.file != nullptr && !WavFinish(&gWav)) {
    TellUser("cannot write sound output %s", gAudioOut.c_str());
    gFileFailed = true;
  }
  gStarted = false;
  gDeviceFailed = false;
  gRemainder = 0;
}

void RegisterAudioSettings() {
  static const Setting settings[] = {
      {"nosound", SettingType::kFlag, &gNoSound, "", "open no audio device; sounds are mixed but not heard"},
      {"audio-out", SettingType::kPath, &gAudioOut, "FILE.wav",
       "write the mixed sound to a WAV file in step with the game clock (no audio device)"},
  };
  RegisterSettings("Audio", settings);
}
