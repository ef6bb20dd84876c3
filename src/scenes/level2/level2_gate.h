// The star gate: four drifting pieces to collect, their assembly around the
// screen centre, the open gate and the fly-in that ends the level.
#pragma once

#include <cstdint>

#include "scenes/level2/level2_state.h"

void LoadGateImages();
void ResetGate();
void CollectPieces();
void UpdateGate(int32_t dt);
void DrawGate();

// True when a piece drifting from (x, y) at (vx, vy) crosses well into the
// screen within the time a visitor can be asked to wait. Some directions run
// along a short closed path on the wrapping world that never meets the screen.
bool PieceComesIntoReach(float x, float y, float vx, float vy);
