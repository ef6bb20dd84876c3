// Steering the ship from the player position, and the thruster sounds.
#pragma once

#include <cstdint>

// The direction of (dx, dy) in 512ths of a turn, clockwise from the +x axis
// on the screen (y downwards).
int32_t Angle512(int64_t dx, int64_t dy);

// Once a pass: turn rate and thrust (in point-to-fly style the heading) from
// the player's offset from the calibration centre; a hit pushes on top.
void SteerShip();

// The forward or reverse thruster loop for the thrust, at its pitch and volume.
void UpdateThrusterSounds(float thrust);

// The thruster loop's volume for a thrust of this size, 0..100.
uint8_t ThrusterVolume(float size);

enum SteeringStyleValue : int32_t {
  kSteerRotateAndThrust = 0,  // the player's x turns the ship, y sets the thrust
  kSteerPointToFly = 1,       // the ship heads along the player's offset from the centre
};

// The style is a start-up setting: the shell hands it over before the scene
// loads, and it holds through every start of the level.
void SetSteeringStyle(int32_t style);
int32_t SteeringStyle();
