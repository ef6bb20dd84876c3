// track's window: the tracked area as a square field, the mouse the visitor.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "osc_tool.h"

namespace {

// Runs an SDL window that turns the mouse into tracker input for a sink of callbacks. Each pass of
// the loop handles pending keys, samples the mouse, sends a position if the pointer is inside,
// redraws the field and then waits for the next tick. The sink's context pointer is handed back
// with every call, and SDL is shut down before the function returns.
constexpr int kField = 384;  // pixels for the tracker's 0..255

void DrawField(SDL_Renderer* r, int mouseX, int mouseY, bool inside) {
  SDL_SetRenderDrawColor(r, 16, 20, 32, 255);
  SDL_RenderClear(r);
  // A grid of eighths, as the floor of a tracked area might be marked.
  SDL_SetRenderDrawColor(r, 40, 48, 72, 255);
  for (int i = 1; i < 8; ++i) {
    SDL_RenderDrawLine(r, i * kField / 8, 0, i * kField / 8, kField);
    SDL_RenderDrawLine(r, 0, i * kField / 8, kField, i * kField / 8);
  }
  // The centre, 128 128, where the game's player stands still.
  SDL_SetRenderDrawColor(r, 120, 140, 200, 255);
  SDL_RenderDrawLine(r, kField / 2 - 12, kField / 2, kField / 2 + 12, kField / 2);
  SDL_RenderDrawLine(r, kField / 2, kField / 2 - 12, kField / 2, kField / 2 + 12);
  if (inside) {
    SDL_SetRenderDrawColor(r, 255, 200, 60, 255);
    // Six pixels either side of the pointer plus its own make 13, so the marker is centred on the
    // mouse.
    SDL_Rect visitor{mouseX - 6, mouseY - 6, 13, 13};
    SDL_RenderFillRect(r, &visitor);
  }
  SDL_RenderPresent(r);
}

void SaveWindow(SDL_Renderer* r, const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kField, kField, 32, SDL_PIXELFORMAT_ARGB8888);
  if (shot == nullptr) return;
  // The save runs only if the pixels were read; a failure of either gives one message, and the
  // surface is freed in both cases.
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0 ||
      SDL_SaveBMP(shot, path.c_str()) != 0)
    std::fprintf(stderr, "mezrin-osc: cannot save the window as %s (%s)\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
}

}  // namespace

int RunTrackWindow(int rate, const std::string& screenshot, const TrackSink& sink) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "mezrin-osc: no window (%s); --path FILE sends a scripted path without one\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("mezrin-osc track: 1 2 restart, C calibrate", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kField, kField, 0);
  // A failed window leaves the renderer null too, so the one check below covers both.
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "mezrin-osc: no window (%s)\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // Whole milliseconds, rounded down: a rate of 60 gives 16. The rate must not be zero.
  const uint32_t tick = static_cast<uint32_t>(1000 / rate);
  uint32_t next = SDL_GetTicks();
  const uint32_t started = next;
  bool screenshotTaken = false;
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      // Auto-repeat is dropped, so holding a key restarts or calibrates once.
      if (event.type != SDL_KEYDOWN || event.key.repeat != 0) continue;
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_ESCAPE) running = false;
      if (key == SDLK_1 || key == SDLK_2) sink.restart(key == SDLK_1 ? 1 : 2, sink.context);
      if (key == SDLK_c) sink.calibrate(sink.context);
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const bool inside = (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    // Out of the window is out of the tracked area: the tracker sends nothing then.
    if (inside)
      sink.position(static_cast<float>(x) * 255.0f / (kField - 1), static_cast<float>(y) * 255.0f / (kField - 1),
                    sink.context);
    DrawField(renderer, x, y, inside);
    if (!screenshot.empty() && !screenshotTaken && SDL_GetTicks() - started > 1000) {
      SaveWindow(renderer, screenshot);
      // Set even when saving failed, so there is a single attempt.
      screenshotTaken = true;
    }
    next += tick;
    const uint32_t now = SDL_GetTicks();
    // The signed difference stays right when the millisecond counter wraps. A late pass starts
    // afresh from now, so missed ticks are not sent in a burst.
    if (static_cast<int32_t>(next - now) > 0)
      SDL_Delay(next - now);
    else
      next = now;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
