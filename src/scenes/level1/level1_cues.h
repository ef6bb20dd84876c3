// Level 1's continuous levels: each rises from 0 to 1 as the man comes near a
// noisy machine. And the cave: its own background loop and footsteps.
#pragma once

#include <cstdint>

// sqrt(1 + d * factor) inside 0..radius, the root's argument held at 0 or
// more so that a distance on the rim gives 0, never NaN; else 0.
float ProximityLevel(float d, float radius, float factor);

// The escalator's level at a mean distance: sqrt(1 - m / 400) below 400, else 0.
float EscalatorLevel(float meanDistance);
// The world's update sends the levels after the screens, in the order
// UpdateLevel1World keeps.
// "escalatorsound" from the man's mean distance to the escalator.
void SendEscalatorLevel();
// The riding elevators' levels, the first before the rumble release and the
// second after it.
void SendElevator1Level();
void SendElevator2Level();
// "cave", the background loops and inCave.
void TestCave();
// "oscisound" near the scope.
void SendScopeLevel();
