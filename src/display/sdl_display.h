// The displays of an SDL video system: the game's 800 x 600 frame scaled onto
// the desktop (full screen, letterboxed) or into a window.
#pragma once

#include <string>

#include "display/display_manager.h"

class SdlDisplaySystem : public DisplaySystem {
 public:
  int32_t Enumerate(Report report, void* context) override;
  std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t* identifier) override;
  bool IsWindow(void* window) const override;
};

// `--window`, `--scale`, `--display`, `--list-displays`, `--scaling`.
void RegisterDisplaySettings();

// `--list-displays` was given: the game prints DisplayListText and ends.
bool DisplayListAsked();
// One line a display: "0: NAME, 1920 x 1080 at 0,0 (the default)".
std::string DisplayListText();
