#include "audio/sdl_output.h"

#include <SDL.h>

#include "audio/mixer.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
RenderMix gRender = nullptr;

void PullMix(void*, Uint8* stream, int bytes) {
  gRender(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

}  // namespace

bool SdlAudioOpen(RenderMix render, std::string* error) {
  if (gDevice != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  gRender = render;
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;  // 23 ms: short enough for effects, long enough not to starve
  wanted.callback = PullMix;
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // mixer always renders one format.
  SDL_AudioSpec obtained{};
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (gDevice == 0) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

void SdlAudioClose() {
  if (gDevice == 0) return;
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const AudioDevice* SdlAudioDevice() {
  static const AudioDevice kDevice = {SdlAudioOpen, SdlAudioClose};
  return &kDevice;
}
