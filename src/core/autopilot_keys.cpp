/*
 * Holds one pending key: a second press before the shell takes it replaces the first, and taking
 * it clears the request.
 */
#include "core/autopilot_keys.h"

namespace {
bool gPending = false;
uint32_t gKey = 0;
bool gHandsLate = false;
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

void SetAutopilotHandsLate(bool late) { gHandsLate = late; }

bool AutopilotHandsLate() { return gHandsLate; }
