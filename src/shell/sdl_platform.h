// The machine of a normal run: an SDL window, its events, joystick 0 and the
// millisecond clock, with passes paced at the configured rate.
#pragma once

#include <string>

#include "shell/main_loop.h"

// Initialises SDL's video (and joystick) parts; false with SDL's reason.
bool StartSdlPlatform(std::string* error);
const ShellPlatform* SdlPlatform();
void FinishSdlPlatform();
