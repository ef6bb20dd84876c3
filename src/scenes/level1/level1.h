// The Level1 scene's entry points, called by the shell.
#pragma once

#include <cstdint>

void Level1Load();
void Level1Start();
void Level1Stop();
void Level1Update(int32_t elapsed);
void Level1Render();
void Level1Step();
