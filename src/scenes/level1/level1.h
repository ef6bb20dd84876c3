// The Level1 scene's entry points, called by the shell, and the frame's
// own steps: loading, the reset at each start, the world update.
#pragma once

#include <cstdint>
#include <string>

void Level1Load();
void Level1Start();
void Level1Stop();
void Level1Update(int32_t elapsed);
void Level1Render();
void Level1Step();

// Appends the man's position, pose and frame, the camera and every machine's
// flags and timers to the pass's state line.
void Level1LogState(std::string* line);

void LoadLevel1Images();
void ResetLevel1World();
// The world's machines, screens, cues and arm for one frame; the order of
// its calls is the order the world moves in.
void UpdateLevel1World(int32_t elapsed);
