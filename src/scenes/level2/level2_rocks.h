// Rocks drifting and spinning through the wrapping world, their collisions
// with the ship, and the electric arcs between rocks of one kind.
#pragma once

#include <cstdint>

#include "core/image.h"

// Loads file `index` of level 2's table and its alpha picture and merges
// them; an alpha of another size is told to the user, once, by its file.
void LoadPictureWithAlpha(int32_t index, Image* image, Image* alpha);
void LoadRockImages();
void SpawnRock(int32_t i);
void ResetRocks();
void MoveRocks(int32_t dt);
bool RockNearScreen(int32_t i);
bool RockOnScreen(int32_t i);
void DrawRocks();
void CollideShipWithRocks();
void DrawArcs();
void DrawLightning(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t kind);

// (r % 1024 - 512) / 512: a velocity in -1 <= v < 1 pixels per 10 ms.
float RandomUnitSpeed();
// Wraps a world coordinate into [-half, half] as the drifting things do: one
// step of the world's size, and for a jump of several the remainder.
float WrapWorld(float value, float half);
