/*
 * Merges stick and d-pad into one unsigned reading per axis.
 */
#include "shell/gamepad_mapping.h"

namespace {

uint32_t AxisValue(int16_t stick, bool low, bool high) {
  if (low && high) return 32768;
  if (low) return 0;
  if (high) return 65535;
  // Widened before the shift: -32768 becomes 0, 32767 becomes 65535.
  return static_cast<uint32_t>(int32_t{stick} + 32768);
}

}  // namespace

void GamepadPosition(const GamepadState& pad, uint32_t* x, uint32_t* y) {
  *x = AxisValue(pad.stickX, pad.left, pad.right);
  *y = AxisValue(pad.stickY, pad.up, pad.down);
}
