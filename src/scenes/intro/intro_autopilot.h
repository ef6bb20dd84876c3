// The intro's autopilot, for the attract loop: a visitor who lets the fade-in
// run its course, watches the title for a while and presses a key.
#pragma once

#include <cstdint>

// How long the title stays up after the fade-in before the key press.
constexpr uint32_t kAutopilotTitleMs = 6000;

void IntroAutoplay();
