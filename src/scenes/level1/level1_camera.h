// Level 1's camera: the world position of the screen's top-left pixel, the
// pushes that follow the man to the screen's edges, and the range it keeps to.
#pragma once

#include <cstdint>

// Starts a push when the man nears an edge of the screen and moves the view
// half a pixel per millisecond, the man against it so he keeps his place.
void UpdateCamera(int32_t elapsed);

// The camera's range: 0 up to the world's size less the screen's, never below 0.
int32_t CameraMaxX();
int32_t CameraMaxY();
