/*
 * Puts the display interface on SDL: displays are listed as 16-byte identifiers, an output is made
 * for the chosen one, and each frame is written into a streaming texture that a renderer scales to
 * the window. The settings live in file globals that outputs read when they take the screen, so
 * they must be set before that. An event watch only raises flags in further globals; IsLost,
 * Restore and UnlockAndShow act on them while a frame is presented.
 */
#include "display/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "display/window_fit.h"

namespace {

bool gWindowed = false;
int32_t gScale = 1;
int32_t gScaling = 0;  // index into kScalingNames
int32_t gDisplayChoice = -1;
bool gListDisplays = false;  // --display: an SDL display index, -1 the device list's
// The order is tied to the code: ApplyScaling tests for 1 as integer and CreateRenderer for 2 as
// linear. The null ends the list.
const char* const kScalingNames[] = {"nearest", "integer", "linear", nullptr};

// Set from SDL's event queue: the renderer lost its textures or its device.
bool gTargetsReset = false;
// A device reset costs the renderer as well as the texture; a target reset costs the texture
// alone.
bool gDeviceReset = false;
// The window's drawable size changed: the scaling is worked out again.
bool gOutputResized = false;

// Only flags are set here, so that renderer calls stay in the presenting code and never run in the
// middle of event handling. SDL ignores what a watch returns, so 0 drops no event.
int WatchRendererEvents(void*, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET) gTargetsReset = true;
  if (event->type == SDL_RENDER_DEVICE_RESET) gDeviceReset = true;
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) gOutputResized = true;
  return 0;
}

// The window belongs to the caller and is never destroyed here. The renderer and the texture are
// owned, and the texture goes first because it belongs to the renderer.
class SdlDisplayOutput : public DisplayOutput {
 public:
  explicit SdlDisplayOutput(int displayIndex) : displayIndex_(displayIndex) {}
  ~SdlDisplayOutput() override {
    ReleaseSurfaces();
    GiveBackScreen();
  }

  int32_t TakeScreen(void* windowHandle, bool, int32_t width, int32_t height, int32_t bitsPerPixel) override {
    // The texture made in CreateSurfaces has 4 bytes per pixel, so any other depth is refused
    // before the window is touched.
    if (bitsPerPixel != 32) return kDisplayFailure;
    window_ = static_cast<SDL_Window*>(windowHandle);
    width_ = width;
    height_ = height;
    // A renderer may have to make the window anew for its kind of drawing,
    // which forgets where it was put: the renderer comes first.
    if (CreateRenderer() != 0) return kDisplayFailure;
    if (gWindowed)
      PlaceWindow();
    else
      FillScreen();
    // Shown after it is placed, so that a window created hidden first appears at its final size
    // and position.
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return 0;
  }

  int32_t CreateSurfaces() override {
    if (renderer_ == nullptr) return kDisplayFailure;
    // SDL's RGB888 is a 32-bit format, each pixel a word 0x00RRGGBB; streaming access is what
    // allows Lock to map it.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
      TraceLog("display: no streaming texture (%s)", SDL_GetError());
      return kDisplayFailure;
    }
    return 0;
  }

  bool HasSurfaces() const override { return renderer_ != nullptr && texture_ != nullptr; }

  bool IsLost() override { return gTargetsReset || gDeviceReset; }

  void Restore() override {
    // Kept before both flags are cleared, since it decides how much is rebuilt. If the new
    // renderer fails there is no texture either: Lock then skips this frame, and later presents
    // fail at HasSurfaces.
    bool device = gDeviceReset;
    gTargetsReset = gDeviceReset = false;
    ReleaseSurfaces();
    if (device) {
      // Destroying a renderer also frees its textures, so the texture had to be released before
      // this or it would be freed twice.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      if (CreateRenderer() != 0) return;
    }
    CreateSurfaces();
  }

  int32_t Lock(uint8_t** pixels, int32_t* pitch) override {
    if (texture_ == nullptr) return kDisplayFailure;
    void* p = nullptr;
    int rowBytes = 0;
    // SDL sets the row length, which may exceed width * 4, so writers must step by the pitch. The
    // mapped memory is for writing only and need not hold the last frame, so the whole frame has
    // to be written.
    if (SDL_LockTexture(texture_, nullptr, &p, &rowBytes) != 0) return kDisplayFailure;
    *pixels = static_cast<uint8_t*>(p);
    *pitch = rowBytes;
    return 0;
  }

  void UnlockAndShow() override {
    // Unlocking hands the new pixels to the renderer and must come before the copy.
    SDL_UnlockTexture(texture_);
    if (gOutputResized) {
      gOutputResized = false;
      ApplyScaling();
    }
    // Black fills the bars left where the output's shape differs from the frame's; without the
    // clear, old pixels could remain there.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void ReleaseSurfaces() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

  // ReleaseDevice calls this and then destroys the output, whose destructor calls it again; the
  // nulled pointers make the second call do nothing.
  void GiveBackScreen() override {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_SetWindowFullscreen(window_, 0);
    window_ = nullptr;
  }

 private:
  int32_t CreateRenderer() {
    // SDL applies this hint to textures created afterwards, so it is set before CreateSurfaces
    // runs. Integer scaling uses nearest too.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, gScaling == 2 ? "linear" : "nearest");
    // No vsync: the main loop paces itself and must never wait for the display.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      TraceLog("display: no renderer (%s)", SDL_GetError());
      return kDisplayFailure;
    }
    // With a logical size SDL scales the frame to the output, keeps its shape and centres it, so
    // UnlockAndShow can copy without rectangles.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    ApplyScaling();
    return 0;
  }

  // Whole-number scaling on an output smaller than the frame would crop it:
  // such an output is fitted instead.
  void ApplyScaling() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    bool integer = gScaling == 1 && IntegerScalingFits(outW, outH, width_, height_);
    // An 800 x 600 frame on a 1920 x 1080 output could grow 1.8 times, to 1440 x 1080; integer
    // scaling rounds that down to 1 and leaves wider bars.
    SDL_RenderSetIntegerScale(renderer_, integer ? SDL_TRUE : SDL_FALSE);
    const char* scaling =
        gScaling == 1 && !integer ? "nearest, fitted: integer needs a larger output" : kScalingNames[gScaling];
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    TraceLog("display: %d x %d frame on a %d x %d output (%s, %s)", width_, height_, outW, outH, info.name, scaling);
  }

  // A window of --scale times the frame, shrunk to the largest scale that
  // fits the usable desktop, centred on it.
  void PlaceWindow() {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_Rect room{0, 0, 0, 0};
    // An empty room marks a failed query; its zero width later makes SDL centre the window, as
    // there are no bounds to work with.
    if (SDL_GetDisplayUsableBounds(displayIndex_, &room) != 0) room = SDL_Rect{0, 0, 0, 0};
    int32_t scale = FittingWindowScale(gScale, width_, height_, room.w, room.h);
    if (scale != gScale)
      TellUser("a %d x %d window (--scale %d) does not fit the %d x %d desktop; using --scale %d", width_ * gScale,
               height_ * gScale, gScale, room.w, room.h, scale);
    SDL_SetWindowSize(window_, width_ * scale, height_ * scale);
    if (room.w <= 0) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex_),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex_));
      return;
    }
    int32_t x = 0, y = 0;
    CentreInRoom(width_ * scale, height_ * scale, room.x, room.y, room.w, room.h, &x, &y);
    SDL_SetWindowPosition(window_, x, y);
  }

  // The full-screen request is carried out by the window manager; on an X
  // server without one nobody does. So the window first becomes a borderless
  // one of the screen's size at its corner, which fills the screen either way.
  void FillScreen() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(displayIndex_, &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    }
    // This kind of full screen keeps the desktop's own mode, so the renderer does the scaling and
    // the monitor does not switch to the frame's size.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      TraceLog("display: full screen refused (%s), staying in a screen-sized window", SDL_GetError());
  }

  int displayIndex_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace

int32_t SdlDisplaySystem::Enumerate(Report report, void* context) {
  int count = SDL_GetNumVideoDisplays();
  if (count < 1) {
    TraceLog("display: no displays (%s)", SDL_GetError());
    return kDisplayFailure;
  }
  static bool watching = false;
  // Registered once however often the displays are listed, since each further call would add
  // another watch.
  if (!watching) SDL_AddEventWatch(WatchRendererEvents, nullptr);
  watching = true;
  uint8_t identifier[16] = {};
  if (!report(identifier, context)) return 0;
  // Like the system's own list: the default display first, then each display
  // when there is more than one.
  if (count == 1) return 0;
  for (int i = 0; i < count; ++i) {
    // Cleared each round, or the end of a longer name would stay behind a shorter one.
    std::memset(identifier, 0, sizeof identifier);
    // The index plus 1 keeps the identifier from being all zero, which means the default display:
    // display 0 is stored as 1, and CreateOutput takes the 1 off again.
    identifier[0] = static_cast<uint8_t>(i + 1);
    const char* name = SDL_GetDisplayName(i);
    // Fifteen bytes remain after the number, so a longer name is cut; the number still tells
    // displays of the same name apart.
    if (name != nullptr) std::memcpy(identifier + 1, name, std::min<size_t>(std::strlen(name), 15));
    if (!report(identifier, context)) break;
  }
  return 0;
}

std::unique_ptr<DisplayOutput> SdlDisplaySystem::CreateOutput(const uint8_t* identifier) {
  int listed = identifier == nullptr ? 0 : identifier[0] - 1;
  int count = SDL_GetNumVideoDisplays();
  int index = ChosenDisplay(gDisplayChoice, count, listed);
  if (gDisplayChoice >= 0 && index != gDisplayChoice)
    WarnUser("display-choice", "there is no display %d on this machine (it has %d, 0 to %d); using display %d",
             gDisplayChoice, count, count - 1, index);
  return std::make_unique<SdlDisplayOutput>(index);
}

bool SdlDisplaySystem::IsWindow(void* window) const {
  if (window == nullptr) return false;
  return SDL_GetWindowID(static_cast<SDL_Window*>(window)) != 0;
}

void RegisterDisplaySettings() {
  // Static, so that the table outlives this call, as do the globals its pointers lead to.
  static const Setting settings[] = {
      {"window", SettingType::kFlag, &gWindowed, "", "play in a window instead of full screen"},
      {"scale", SettingType::kInteger, &gScale, "N", "window size as a multiple of 800 x 600", 1, 8},
      {"display", SettingType::kInteger, &gDisplayChoice, "N",
       "the monitor to play on, by its SDL display index (--list-displays shows them; -1: the system's default)", -1,
       63},
      {"list-displays", SettingType::kFlag, &gListDisplays, "",
       "print the displays with their index, name and place on the desktop, and end"},
      {"scaling", SettingType::kChoice, &gScaling, "MODE",
       "how the 800 x 600 frame is scaled to the screen (aspect always kept)", 0, 0, kScalingNames},
  };
  RegisterSettings("Display", settings);
}

bool DisplayListAsked() { return gListDisplays; }

std::string DisplayListText() {
  std::string text;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    // Starts at zero so that a failed query prints zeros, not uninitialised numbers.
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(i, &bounds);
    const char* name = SDL_GetDisplayName(i);
    char line[256];
    std::snprintf(line, sizeof line, "%d: %s, %d x %d at %d,%d%s\n", i, name != nullptr ? name : "(no name)", bounds.w,
                  bounds.h, bounds.x, bounds.y, i == 0 ? " (the default)" : "");
    text += line;
  }
  // Covers both a count of zero and a negative error code; the loop has then added nothing that
  // this could overwrite.
  if (count < 1) text = std::string("no displays (") + SDL_GetError() + ")\n";
  return text;
}
