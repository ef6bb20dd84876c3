// Plays an input script's or a demo's events pass by pass, as the headless
// machine's devices or in place of a window's: keys and the mouse through
// the input handlers, the joystick and the clock as the readings the machine
// gives, the tracker's datagrams through the installation link.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/input_script.h"

// Takes the events (in pass order) and, when they carry datagrams, becomes
// the installation link's source.
void LoadScriptEvents(std::vector<InputScriptEvent> events);
// Applies the events of the pass; false when one of them ends the run.
bool PlayScriptPass(uint64_t pass);
bool ScriptJoystick(uint32_t* x, uint32_t* y);
// The clock of the pass, once the script has given one.
bool ScriptClock(uint32_t* now);
