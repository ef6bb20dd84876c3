// The input script of a headless run: one event per line, applied at the
// start of its pass, in file order.
//   PASS key down NAME | PASS key up NAME | PASS mouse X Y | PASS joy X Y |
//   PASS joy none | PASS player X Y | PASS clock MS | PASS quit   (# starts a comment)
// `player` sets the player position as the scenes read it (no tracker
// mapping); `pos` is its older name and means the same.
// NAME is a key's name or the game's key code in hex (0x41); `clock` sets the
// frame clock of that pass and later ones (recordings carry it), `quit` ends
// the run as the window's closing does.
// A demo adds `PASS osc HEX`: a datagram the tracker's port took in that pass
// (`PASS osc -` for an empty one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InputScriptEvent {
  enum Kind { kKeyDown, kKeyUp, kMouse, kJoystick, kJoystickNone, kPosition, kClock, kQuit, kDatagram };
  uint64_t pass = 0;
  Kind kind = kKeyDown;
  uint32_t keyCode = 0;
  int64_t x = 0;  // mouse, joystick; the clock's reading
  int64_t y = 0;
  float px = 0;  // position
  float py = 0;
  std::vector<uint8_t> bytes;  // a datagram
};

// Resolves a key name to the game's key code; false for an unknown name.
using KeyNameResolver = bool (*)(const std::string& name, uint32_t* keyCode);

// One line of a script; false with the reason when it is malformed. A line of
// nothing but blanks and a comment gives true with *blank set.
bool ParseInputScriptLine(const std::string& line, KeyNameResolver resolve, bool allowDatagrams,
                          InputScriptEvent* event, bool* blank, std::string* error);

// The longest datagram a demo line may carry.
constexpr size_t kMaxScriptDatagram = 65507;

// false with "line N: reason" in error for the first malformed line.
bool ParseInputScript(const std::string& text, KeyNameResolver resolve, std::vector<InputScriptEvent>* events,
                      std::string* error);
