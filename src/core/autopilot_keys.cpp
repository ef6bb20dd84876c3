#include "core/autopilot_keys.h"

namespace {
bool gPending = false;
uint32_t gKey = 0;
}  // namespace

void AutopilotPressKey(uint32_t keyCode) {
  gPending = true;
  gKey = keyCode;
}

bool TakeAutopilotKey(uint32_t* keyCode) {
  if (!gPending) return false;
  gPending = false;
  *keyCode = gKey;
  return true;
}
