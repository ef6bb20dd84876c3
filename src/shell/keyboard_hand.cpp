#include "shell/keyboard_hand.h"

#include "shell/control_input.h"

namespace {

// Further than this from the centre the autopilot wants a direction: the
// smallest push level 2's steering reads.
constexpr float kWants = 8.0f;

struct KeyboardHandState {
  bool looked = false;
  uint32_t nextLook = 0;
  uint32_t held[2] = {0, 0};  // the key held on x and on y, 0 for none
};

KeyboardHandState gHand;

void Hold(int axis, uint32_t key) {
  if (gHand.held[axis] == key) return;
  if (gHand.held[axis] != 0) HandleKeyUp(gHand.held[axis]);
  if (key != 0) HandleKeyDown(key);
  gHand.held[axis] = key;
}

uint32_t KeyFor(float push, uint32_t less, uint32_t more) {
  if (push < -kWants) return less;
  if (push > kWants) return more;
  return 0;
}

}  // namespace

void StartKeyboardHand() { gHand = KeyboardHandState{}; }

void ReleaseKeyboardHand() {
  Hold(0, 0);
  Hold(1, 0);
  gHand.looked = false;
}

void KeyboardHandPass(uint32_t now, PlayerPoint wanted, CentrePoint centre) {
  if (gHand.looked && static_cast<int32_t>(now - gHand.nextLook) < 0) return;
  gHand.looked = true;
  gHand.nextLook = now + kKeyboardLook;
  Hold(0, KeyFor(wanted.x - centre.cx, kKeyLeft, kKeyRight));
  Hold(1, KeyFor(wanted.y - centre.cy, kKeyUp, kKeyDown));
}
