// How the frame fits what the desktop offers: the window scale that fits the
// usable desktop, and whether whole-number scaling can show the frame uncut.
#pragma once

#include <cstdint>

// The largest scale up to wanted whose window fits the room; at least 1. A
// room of unknown size (0 or less) takes the wanted scale as it is.
int32_t FittingWindowScale(int32_t wanted, int32_t frameWidth, int32_t frameHeight, int32_t roomWidth,
                           int32_t roomHeight);

// Whole-number scaling never goes below 1, so an output smaller than the frame
// would show only its top-left part; such an output is fitted instead.
bool IntegerScalingFits(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight);

// The SDL display the game takes: the --display choice when the machine has
// it, else the one the device list chose (-1: no choice given). A choice
// beyond the machine's displays (a projector unplugged) falls back too.
int32_t ChosenDisplay(int32_t choice, int32_t displayCount, int32_t listed);

// Where a window of the given size sits centred in the room (x, y, w, h);
// a window larger than the room starts at the room's top-left corner, never
// off screen.
void CentreInRoom(int32_t width, int32_t height, int32_t roomX, int32_t roomY, int32_t roomWidth, int32_t roomHeight,
                  int32_t* x, int32_t* y);
