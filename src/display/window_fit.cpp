/*
 * Works out window scale, display choice and centring by integer arithmetic on the arguments
 * alone, keeping no state.
 */
#include "display/window_fit.h"

#include <algorithm>

int32_t FittingWindowScale(int32_t wanted, int32_t frameWidth, int32_t frameHeight, int32_t roomWidth,
                           int32_t roomHeight) {
  int32_t scale = std::max(wanted, int32_t{1});
  if (roomWidth <= 0 || roomHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return scale;
  // Division rounds down and the tighter side decides: an 800 x 600 frame in a 1920 x 1040 room
  // gives min(2, 1) = 1, so a wanted scale of 3 becomes 1.
  int32_t fits = std::min(roomWidth / frameWidth, roomHeight / frameHeight);
  return std::clamp(fits, int32_t{1}, scale);
}

bool IntegerScalingFits(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight) {
  return outputWidth >= frameWidth && outputHeight >= frameHeight;
}

int32_t ChosenDisplay(int32_t choice, int32_t displayCount, int32_t listed) {
  return choice >= 0 && choice < displayCount ? choice : listed;
}

void CentreInRoom(int32_t width, int32_t height, int32_t roomX, int32_t roomY, int32_t roomWidth, int32_t roomHeight,
                  int32_t* x, int32_t* y) {
  *x = roomX + std::max((roomWidth - width) / 2, int32_t{0});
  *y = roomY + std::max((roomHeight - height) / 2, int32_t{0});
}
