#include "scenes/level1/level1.h"

// Level 1 is not built yet: its entry points are empty, so choosing it shows
// whatever the frame buffer last held.
void Level1Load() {}
void Level1Start() {}
void Level1Stop() {}
void Level1Update(int32_t) {}
void Level1Render() {}
void Level1Step() {}
