#include "shell/sdl_keys.h"

#include <SDL.h>

#include "shell/control_input.h"

uint32_t KeyCodeFromSdl(int32_t sdlKey, int32_t sdlScancode) {
  switch (sdlKey) {
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyReturn;
    case SDLK_SPACE:
      return kKeySpace;
    default:
      break;
  }
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return 0x30 + (sdlKey - SDLK_0);
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 0x41 + (sdlKey - SDLK_a);
  // Every other key gets a code of its own above the ones the game looks at,
  // so it still counts as a key press and never passes for Escape, 0, 1, 2 or a steering key.
  return 0x80 + static_cast<uint32_t>(sdlScancode % 0x70);
}

bool KeyCodeFromName(const std::string& name, uint32_t* keyCode) {
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return false;
  *keyCode = KeyCodeFromSdl(key, SDL_GetScancodeFromKey(key));
  return true;
}
