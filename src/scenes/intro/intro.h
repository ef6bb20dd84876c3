// The Intro scene's entry points, called by the shell.
#pragma once

#include <cstdint>
#include <string>

void IntroLoad();
void IntroStart();
void IntroStop();
void IntroUpdate(int32_t elapsed);
void IntroRender();
// IntroRender, each row also copied to the presented surface (rows pitch
// bytes apart) as soon as it is finished, while it is still in the cache.
void IntroRenderInto(uint8_t* surface, int32_t pitch);
void IntroStep();

// Appends the intro's fade, scroll, pinch, drone and master-volume fields to the pass's state line.
void IntroLogState(std::string* line);
