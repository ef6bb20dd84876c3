#include "scenes/intro/intro_autopilot.h"

#include "core/autopilot_keys.h"
#include "core/control_block.h"
#include "scenes/intro/intro_state.h"

namespace {
constexpr uint32_t kSpaceKey = 0x20;  // any key but 0 leaves the intro
}

void IntroAutoplay() {
  // A key during the fade-in does nothing: the intro only listens once it is over.
  if (Intro.fadeLeft != 0) return;
  if (!Intro.autopilotSawTitle) {
    Intro.autopilotSawTitle = true;
    Intro.autopilotTitleSince = FrameClock;
    return;
  }
  if (FrameClock - Intro.autopilotTitleSince >= kAutopilotTitleMs) AutopilotPressKey(kSpaceKey);
}
