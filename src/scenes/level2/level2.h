// The Level2 scene's entry points, called by the shell.
#pragma once

#include <cstdint>

void Level2Load();
void Level2Start();
void Level2Stop();
void Level2Update(int32_t elapsed);
void Level2Render();
void Level2Step();
