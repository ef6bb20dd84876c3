// The ship: its reset, its timed motion with wrap-around, the hit and
// shield timers, and its drawing with flames and shield.
#pragma once

#include <cstdint>

void ResetShip();
void MoveShip(int32_t dt);
void DrawShip();
void DrawShield();

// Brings a value into [0, size) the way the ship wraps: one step back or
// forward, and for a jump of several screens the remainder.
float WrapScreen(float value, float size);
// Brings an angle into (-2 pi, 2 pi), keeping its sign.
float ReduceTurn(float angle);
// a + b, stopping at the int32 ends instead of wrapping round.
int32_t AddSaturated(int32_t a, int64_t b);
