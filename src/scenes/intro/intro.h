// The Intro scene's entry points, called by the shell.
#pragma once

#include <cstdint>
#include <string>

void IntroLoad();
void IntroStart();
void IntroStop();
void IntroUpdate(int32_t elapsed);
void IntroRender();
void IntroStep();

// Appends the intro's fade, scroll, pinch, drone and master-volume fields to the pass's state line.
void IntroLogState(std::string* line);
