// The machine of a headless run: no window, an input script in place of the
// devices, a virtual clock (or the clock a recording carries).
#pragma once

#include <string>

#include "shell/input_script.h"
#include "shell/main_loop.h"

// Reads the input script named by the settings; false with a reason when it is unusable.
bool StartHeadless(KeyNameResolver resolve, std::string* error);
const ShellPlatform* HeadlessPlatform();
void FinishHeadless();

// The virtual clock's reading during pass `pass`: pass * 1000 / rate ms.
uint32_t VirtualClockAt(uint64_t pass, int32_t rate);
