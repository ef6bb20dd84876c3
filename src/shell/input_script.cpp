/*
 * Turns script text into a list of events ordered by pass. ParseInputScript cuts the text into
 * lines and hands each to ParseInputScriptLine, which drops the comment, splits the rest at white
 * space, reads the pass number and picks the event by the second word. An event is built in a
 * local and handed over only once its whole line has been accepted, so a refused line leaves the
 * caller's event untouched.
 */
#include "shell/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/number_text.h"

namespace {

// A key code written as 0x followed by one to eight hex digits.
bool ReadKeyCode(const std::string& word, uint32_t* code) {
  // Ten characters at most leave eight digits, so the value fits 32 bits and the cast below loses
  // nothing; 0x41 gives 65.
  if (word.size() < 3 || word.size() > 10 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return false;
  for (size_t i = 2; i < word.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(word[i]))) return false;
  *code = static_cast<uint32_t>(std::strtoul(word.c_str() + 2, nullptr, 16));
  return true;
}

bool ReadFloat(const std::string& word, float* out) {
  // strtof would stop at a NUL and take the number before it.
  if (word.empty() || word.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  float v = std::strtof(word.c_str(), &end);
  // Refuses a word with anything left after the number, and also inf, nan and a number too large
  // for a float, which strtof returns as infinity.
  if (*end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ReadHexBytes(const std::string& word, std::vector<uint8_t>* bytes) {
  // The bytes stay empty and the line still counts as good.
  if (word == "-") return true;
  // The limit counts bytes, not digits: 65507 bytes are 131014 digits.
  if (word.empty() || word.size() % 2 != 0 || word.size() / 2 > kMaxScriptDatagram) return false;
  for (size_t i = 0; i < word.size(); i += 2) {
    // Both digits are checked first because stoul would read "4g" as 4 and throw on "g4"; "2f"
    // gives 47.
    if (!std::isxdigit(static_cast<unsigned char>(word[i])) || !std::isxdigit(static_cast<unsigned char>(word[i + 1])))
      return false;
    bytes->push_back(static_cast<uint8_t>(std::stoul(word.substr(i, 2), nullptr, 16)));
  }
  return true;
}

}  // namespace

bool ParseInputScriptLine(const std::string& text, KeyNameResolver resolve, bool allowDatagrams,
                          InputScriptEvent* event, bool* blank, std::string* error) {
  *blank = false;
  // A NUL would end the number before it in a C string reader: the line is damaged.
  if (text.find('\0') != std::string::npos) {
    *error = "a NUL byte in the line";
    return false;
  }
  std::string line = text;
  // The cut comes before the split into words, so a key whose name holds a # can only be given by
  // its hex code.
  size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  std::istringstream words(line);
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  *blank = w.empty();
  if (w.empty()) return true;
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  InputScriptEvent e;
  int64_t pass = 0;
  // The signed upper limit makes the cast to unsigned below exact.
  if (!ParseInteger(w[0], 0, INT64_MAX, &pass)) return fail("expected a pass number, not '" + w[0] + "'");
  e.pass = static_cast<uint64_t>(pass);
  if (w.size() < 2) return fail("missing event after the pass number");
  const std::string& what = w[1];
  if (what == "key") {
    if (w.size() < 4 || (w[2] != "down" && w[2] != "up")) return fail("expected 'key down NAME' or 'key up NAME'");
    // A key name may contain spaces ("Left Shift").
    std::string name = w[3];
    // Words are joined by single spaces, so extra blanks inside a name do not matter.
    for (size_t i = 4; i < w.size(); ++i) name += " " + w[i];
    // The hex form is tried first; the resolver is asked only when the name is not a code.
    if (!ReadKeyCode(name, &e.keyCode) && !resolve(name, &e.keyCode)) return fail("unknown key '" + name + "'");
    e.kind = w[2] == "down" ? InputScriptEvent::kKeyDown : InputScriptEvent::kKeyUp;
  } else if (what == "mouse") {
    if (w.size() != 4 || !ParseInteger(w[2], -65536, 65535, &e.x) || !ParseInteger(w[3], -65536, 65535, &e.y))
      return fail("expected 'mouse X Y' in frame pixels");
    e.kind = InputScriptEvent::kMouse;
  } else if (what == "joy") {
    if (w.size() == 3 && w[2] == "none") {
      e.kind = InputScriptEvent::kJoystickNone;
    } else if (w.size() == 4 && ParseInteger(w[2], 0, 65535, &e.x) && ParseInteger(w[3], 0, 65535, &e.y)) {
      e.kind = InputScriptEvent::kJoystick;
    } else {
      return fail("expected 'joy X Y' (0..65535) or 'joy none'");
    }
  } else if (what == "player" || what == "pos") {
    // The player position as the scenes read it, past the tracker's mapping;
    // "pos" is its older name, which recordings still write.
    if (w.size() != 4 || !ReadFloat(w[2], &e.px) || !ReadFloat(w[3], &e.py))
      return fail("expected '" + what + " X Y' with finite numbers");
    e.kind = InputScriptEvent::kPosition;
  } else if (what == "clock") {
    if (w.size() != 3 || !ParseInteger(w[2], 0, UINT32_MAX, &e.x)) return fail("expected 'clock MS' (0..4294967295)");
    e.kind = InputScriptEvent::kClock;
  } else if (what == "quit") {
    if (w.size() != 2) return fail("expected 'quit' alone");
    e.kind = InputScriptEvent::kQuit;
  } else if (what == "osc" && allowDatagrams) {
    if (w.size() != 3 || !ReadHexBytes(w[2], &e.bytes))
      return fail("expected 'osc HEX' (pairs of hex digits) or 'osc -'");
    e.kind = InputScriptEvent::kDatagram;
  } else {
    // A datagram line where datagrams are not allowed ends here too, as an unknown event.
    return fail("unknown event '" + what + "'");
  }
  *event = std::move(e);
  return true;
}

bool ParseInputScript(const std::string& text, KeyNameResolver resolve, std::vector<InputScriptEvent>* events,
                      std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted as well, so the number in an error matches the line in
    // the file.
    ++number;
    InputScriptEvent e;
    bool blank = false;
    std::string why;
    if (!ParseInputScriptLine(line, resolve, false, &e, &blank, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      // Events of the earlier lines are already in the list, unsorted, so it is complete only
      // after true.
      return false;
    }
    if (!blank) events->push_back(std::move(e));
  }
  // Events of one pass keep their file order.
  std::stable_sort(events->begin(), events->end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.pass < b.pass; });
  return true;
}
