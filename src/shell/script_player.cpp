/*
 * Feeds a list of input events into the game, one pass at a time. LoadScriptEvents resets the
 * shared state, and PlayScriptPass then moves a cursor forward through the list, so passes must be
 * asked for in rising order. Keys, mouse and positions take effect at once, while joystick and
 * clock readings stay in the state until a later event changes them. Datagrams wait in a queue for
 * the link to fetch through NextDatagram.
 */
#include "shell/script_player.h"

#include "core/control_block.h"
#include "display/display_manager.h"
#include "osc/installation_link.h"
#include "shell/attract.h"
#include "shell/control_input.h"
#include "shell/input_recorder.h"

namespace {

struct ScriptPlayer {
  std::vector<InputScriptEvent> events;
  size_t next = 0;
  bool joystickPresent = false;
  uint32_t joystickX = 0, joystickY = 0;
  bool clockGiven = false;
  uint32_t clock = 0;
  // These point into `events`, which must therefore not grow or shrink while a pass's queue is in
  // use.
  std::vector<const InputScriptEvent*> datagrams;  // the pass's, in order
  size_t nextDatagram = 0;
};

ScriptPlayer gPlayer;

bool NextDatagram(const uint8_t** data, int32_t* size) {
  if (gPlayer.nextDatagram >= gPlayer.datagrams.size()) return false;
  // Each datagram is handed out once, and its bytes stay owned by the player.
  const std::vector<uint8_t>& bytes = gPlayer.datagrams[gPlayer.nextDatagram++]->bytes;
  *data = bytes.data();
  *size = static_cast<int32_t>(bytes.size()) - 1;  // the parser reads up to a zero after the datagram
  return true;
}

}  // namespace

void LoadScriptEvents(std::vector<InputScriptEvent> events) {
  // Starting afresh also drops the queued pointers into the old events, along with the old
  // joystick and clock readings.
  gPlayer = ScriptPlayer{};
  gPlayer.events = std::move(events);
  bool datagrams = false;
  for (InputScriptEvent& e : gPlayer.events)
    if (e.kind == InputScriptEvent::kDatagram) {
      // The added zero is not part of the datagram: 12 bytes are stored as 13 and NextDatagram
      // reports 12.
      e.bytes.push_back(0);
      datagrams = true;
    }
  // Null when this script has no datagrams, so that the source of an earlier script does not stay
  // in place.
  SetLinkDatagramSource(datagrams ? NextDatagram : nullptr);
}

bool PlayScriptPass(uint64_t pass) {
  bool goOn = true;
  gPlayer.datagrams.clear();
  gPlayer.nextDatagram = 0;
  while (gPlayer.next < gPlayer.events.size() && gPlayer.events[gPlayer.next].pass <= pass) {
    const InputScriptEvent& e = gPlayer.events[gPlayer.next++];
    // Events of a missed pass are used up without effect: at pass 5 an event of pass 3 is dropped,
    // one of pass 5 applied and one of pass 7 left waiting.
    if (e.pass < pass) continue;
    switch (e.kind) {
      case InputScriptEvent::kKeyDown:
      case InputScriptEvent::kKeyUp:
        NoteVisitorKey();
        RecordKey(e.kind == InputScriptEvent::kKeyDown, e.keyCode);
        if (e.kind == InputScriptEvent::kKeyDown)
          HandleKeyDown(e.keyCode);
        else
          HandleKeyUp(e.keyCode);
        break;
      case InputScriptEvent::kMouse:
        NoteVisitorMouse(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y));
        RecordMouse(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y));
        if (Control.controlMode == kControlMouse)
          MapMousePosition(static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y));
        break;
      case InputScriptEvent::kJoystick:
        gPlayer.joystickPresent = true;
        gPlayer.joystickX = static_cast<uint32_t>(e.x);
        gPlayer.joystickY = static_cast<uint32_t>(e.y);
        break;
      case InputScriptEvent::kJoystickNone:
        gPlayer.joystickPresent = false;
        break;
      case InputScriptEvent::kPosition:
        RecordPosition(e.px, e.py);
        PlayerPosition.x = e.px;
        PlayerPosition.y = e.py;
        break;
      case InputScriptEvent::kClock:
        gPlayer.clockGiven = true;
        gPlayer.clock = static_cast<uint32_t>(e.x);
        break;
      case InputScriptEvent::kDatagram:
        gPlayer.datagrams.push_back(&e);
        break;
      case InputScriptEvent::kQuit:
        // As when the window is destroyed: the screen is given back and the loop ends after this pass.
        RecordQuit();
        Displays().ReleaseAllDevices();
        // The loop carries on, so later events of the same pass are still applied.
        goOn = false;
        break;
    }
  }
  return goOn;
}

bool ScriptJoystick(uint32_t* x, uint32_t* y) {
  if (!gPlayer.joystickPresent) return false;
  *x = gPlayer.joystickX;
  *y = gPlayer.joystickY;
  return true;
}

bool ScriptClock(uint32_t* now) {
  if (!gPlayer.clockGiven) return false;
  *now = gPlayer.clock;
  return true;
}
