#include "scenes/level2/level2.h"

#include "audio/sound_bank.h"

// Level 2's load sets up the sound bank before anything of its own; the rest
// of the scene is not built yet.
void Level2Load() { SoundInit(); }
void Level2Start() {}
void Level2Stop() {}
void Level2Update(int32_t) {}
void Level2Render() {}
void Level2Step() {}
