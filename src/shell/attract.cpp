#include "shell/attract.h"

#include <cmath>

#include "core/autopilot_keys.h"
#include "core/control_block.h"
#include "core/trace.h"
#include "shell/control_input.h"
#include "shell/keyboard_hand.h"
#include "shell/shell_options.h"
#include "shell/sloppy_player.h"

namespace {

// How far input must move to be a visitor's: a hand on the mouse or the
// stick, a step in the tracked area, not the noise of a resting device.
constexpr double kMouseSlack = 4;        // frame pixels
constexpr double kJoystickSlack = 2048;  // of 0..65535
constexpr double kTrackerSlack = 6;      // of 0..255

// Where a device last rested; a reading beyond the slack from it is a move.
struct RestingPlace {
  bool known = false;
  double x = 0, y = 0;
};

// True for a move; the first reading only tells where the device rests.
bool Moved(RestingPlace* place, double x, double y, double slack) {
  bool moved = place->known && (std::fabs(x - place->x) > slack || std::fabs(y - place->y) > slack);
  if (place->known && !moved) return false;
  *place = RestingPlace{true, x, y};
  return moved;
}

struct AttractState {
  bool autopilot = false;
  bool heldKey = false;  // an autopilot's key, let go at the next step
  uint32_t heldKeyCode = 0;
  bool idleKnown = false;  // the frame clock of the last visitor input (or of the start)
  uint32_t idleSince = 0;
  RestingPlace mouse, joystick, tracker;
  uint32_t trackerCount = 0;
  int32_t sloppyScene = -1;  // the scene the sloppy player's wishes belong to (-1: none yet)
  uint64_t inputs = 0;
};

AttractState gAttract;

void VisitorInput() {
  ++gAttract.inputs;
  gAttract.idleKnown = true;
  gAttract.idleSince = FrameClock;
  if (!gAttract.autopilot) return;
  gAttract.autopilot = false;
  if (Options.autoplayStyle == kAutoplayKeys) ReleaseKeyboardHand();
  // The autopilot's last position would keep steering a keyboard player who
  // has not pressed an arrow yet; the visitor starts from the centre.
  PlayerPosition = PlayerPoint{};
  TraceLog("attract: a visitor's input, the player has the game");
}

}  // namespace

void StartAttract() {
  gAttract = AttractState{};
  gAttract.autopilot = Options.autoplay;
  if (Options.autoplayStyle == kAutoplaySloppy) StartSloppyPlayer(static_cast<uint32_t>(Options.seed));
  SetAutopilotHandsLate(Options.autoplayStyle == kAutoplaySloppy);
  StartKeyboardHand();
}

bool AutopilotActive() { return gAttract.autopilot; }

uint64_t VisitorInputCount() { return gAttract.inputs; }

void NoteVisitorKey() { VisitorInput(); }

void NoteVisitorMouse(int32_t x, int32_t y) {
  if (Moved(&gAttract.mouse, x, y, kMouseSlack)) VisitorInput();
}

void NoteJoystickReading(bool readOk, uint32_t x, uint32_t y) {
  if (readOk && Moved(&gAttract.joystick, x, y, kJoystickSlack)) VisitorInput();
}

void NoteTrackerReading(float x, float y, uint32_t count) {
  if (count == gAttract.trackerCount) return;
  gAttract.trackerCount = count;
  if (Moved(&gAttract.tracker, x, y, kTrackerSlack)) VisitorInput();
}

void AttractStep(void (*autoplay)()) {
  if (gAttract.heldKey) {
    gAttract.heldKey = false;
    HandleKeyUp(gAttract.heldKeyCode);
  }
  if (!gAttract.idleKnown) {
    gAttract.idleKnown = true;
    gAttract.idleSince = FrameClock;
  }
  if (!gAttract.autopilot && Options.attractAfter > 0 &&
      FrameClock - gAttract.idleSince >= static_cast<uint32_t>(Options.attractAfter) * 1000u) {
    gAttract.autopilot = true;
    gAttract.sloppyScene = -1;
    TraceLog("attract: %d s without a visitor, the autopilot plays", Options.attractAfter);
  }
  if (!gAttract.autopilot || autoplay == nullptr) return;
  const PlayerPoint keys = PlayerPosition;  // where the key timers put it
  autoplay();
  if (Options.autoplayStyle == kAutoplayKeys) {
    const PlayerPoint wanted = PlayerPosition;
    PlayerPosition = keys;
    KeyboardHandPass(FrameClock, wanted, PlayerCentre);
  }
  if (Options.autoplayStyle == kAutoplaySloppy) {
    // A new scene, or the autopilot back after a visitor: what it wanted
    // before means nothing to the hands now.
    if (gAttract.sloppyScene != Control.sceneId) ForgetSloppyWishes();
    gAttract.sloppyScene = Control.sceneId;
    PlayerPosition = SloppyPlayerPass(FrameClock, PlayerPosition, PlayerCentre);
  }
  uint32_t key = 0;
  if (TakeAutopilotKey(&key)) {
    HandleKeyDown(key);
    gAttract.heldKey = true;
    gAttract.heldKeyCode = key;
  }
}
