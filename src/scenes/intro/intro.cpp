#include "scenes/intro/intro.h"

// Placeholder entry points until the intro scene lands.
void IntroLoad() {}
void IntroStart() {}
void IntroStop() {}
void IntroUpdate(int32_t) {}
void IntroRender() {}
void IntroStep() {}
