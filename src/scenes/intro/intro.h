// The Intro scene's entry points, called by the shell.
#pragma once

#include <cstdint>

void IntroLoad();
void IntroStart();
void IntroStop();
void IntroUpdate(int32_t elapsed);
void IntroRender();
void IntroStep();
