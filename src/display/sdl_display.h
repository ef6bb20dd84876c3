// The displays of an SDL video system: the game's 800 x 600 frame scaled onto
// the desktop (full screen, letterboxed) or into a window.
#pragma once

#include "display/display_manager.h"

class SdlDisplaySystem : public DisplaySystem {
 public:
  int32_t Enumerate(Report report, void* context) override;
  std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t* identifier) override;
  bool IsWindow(void* window) const override;
};

// `--window`, `--scale`, `--scaling`.
void RegisterDisplaySettings();
