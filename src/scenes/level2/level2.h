// The Level2 scene's entry points, called by the shell.
#pragma once

#include <cstdint>
#include <string>

void Level2Load();
void Level2Start();
void Level2Stop();
void Level2Update(int32_t elapsed);
void Level2Render();
void Level2Step();
void Level2LogState(std::string* line);
// Steers the ship through the player position to the pieces, then into the gate.
void Level2Autoplay();
