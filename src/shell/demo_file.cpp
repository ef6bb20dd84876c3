#include "shell/demo_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/control_block.h"
#include "core/number_text.h"

namespace {

constexpr const char* kMagic = "mezrin demo";

bool ReadHex64(const std::string& text, uint64_t* out) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  *out = std::strtoull(text.c_str(), nullptr, 16);
  return true;
}

// One "name value" header line into the header; false when it is not one.
bool ReadHeaderLine(const std::string& line, DemoHeader* h, std::string* name) {
  size_t space = line.find(' ');
  if (space == std::string::npos) return false;
  *name = line.substr(0, space);
  std::string value = line.substr(space + 1);
  int64_t v = 0;
  auto number = [&](int64_t lo, int64_t hi, int32_t* field) {
    if (!ParseInteger(value, lo, hi, &v)) return false;
    *field = static_cast<int32_t>(v);
    return true;
  };
  if (*name == "seed") return number(0, INT32_MAX, &h->seed);
  if (*name == "rate") return number(10, 1000, &h->rate);
  if (*name == "steering") return number(0, 1, &h->steering);
  if (*name == "start-scene") return number(0, kSceneCount - 1, &h->startScene);
  if (*name == "attract-after") return number(0, INT32_MAX, &h->attractAfter);
  if (*name == "autoplay") {
    if (value != "0" && value != "1") return false;
    h->autoplay = value == "1";
    return true;
  }
  if (*name == "control") {
    for (int32_t mode = 0; mode < kControlModeCount; ++mode)
      if (value == kControlModeNames[mode]) {
        h->controlMode = mode;
        return true;
      }
    return false;
  }
  if (*name == "pack") return ReadHex64(value, &h->pack);
  return false;
}

// The header's lines, each once and all of them, in any order.
constexpr const char* kHeaderNames[] = {"seed",        "rate",     "control",       "steering",
                                        "start-scene", "autoplay", "attract-after", "pack"};
constexpr int kHeaderLines = sizeof kHeaderNames / sizeof kHeaderNames[0];

int HeaderIndex(const std::string& name) {
  for (int i = 0; i < kHeaderLines; ++i)
    if (name == kHeaderNames[i]) return i;
  return -1;
}

}  // namespace

std::string DemoHeaderText(const DemoHeader& h) {
  int32_t mode = h.controlMode >= 0 && h.controlMode < kControlModeCount ? h.controlMode : kControlKeyboard;
  char text[512];
  std::snprintf(text, sizeof text,
                "%s %d\nseed %d\nrate %d\ncontrol %s\nsteering %d\nstart-scene %d\nautoplay %d\n"
                "attract-after %d\npack %016" PRIx64 "\nbody\n",
                kMagic, h.version, h.seed, h.rate, kControlModeNames[mode], h.steering, h.startScene,
                h.autoplay ? 1 : 0, h.attractAfter, h.pack);
  return text;
}

std::string DemoEndLine(uint64_t passes) { return "end " + std::to_string(passes) + "\n"; }

DemoReadResult ReadDemo(const std::string& text, KeyNameResolver resolve, Demo* demo) {
  *demo = Demo{};
  size_t at = 0;
  int number = 0;
  // The next line without its newline; false at the end of the text. *whole is
  // false for a last line that lost its newline (a cut file).
  auto nextLine = [&](std::string* line, bool* whole) {
    if (at >= text.size()) return false;
    size_t newline = text.find('\n', at);
    *whole = newline != std::string::npos;
    size_t stop = *whole ? newline : text.size();
    *line = text.substr(at, stop - at);
    if (!line->empty() && line->back() == '\r') line->pop_back();  // a file that went through a Windows editor
    at = *whole ? newline + 1 : text.size();
    ++number;
    return true;
  };
  auto refuse = [&](const std::string& why) {
    demo->problem = why;
    demo->events.clear();
    return kDemoRefused;
  };

  std::string line;
  bool whole = false;
  if (!nextLine(&line, &whole) || line.compare(0, std::strlen(kMagic), kMagic) != 0) return refuse("not a mezrin demo");
  int64_t version = 0;
  if (!whole || line.size() < std::strlen(kMagic) + 2 || line[std::strlen(kMagic)] != ' ' ||
      !ParseInteger(line.substr(std::strlen(kMagic) + 1), 0, INT32_MAX, &version))
    return refuse("line 1: not a demo format version");
  if (version != kDemoVersion)
    return refuse("format version " + std::to_string(version) + "; this game plays version " +
                  std::to_string(kDemoVersion));
  demo->header.version = static_cast<int32_t>(version);
  bool seen[kHeaderLines] = {};
  while (true) {
    if (!nextLine(&line, &whole) || !whole) return refuse("the header is cut short");
    if (line == "body") break;
    std::string name;
    if (!ReadHeaderLine(line, &demo->header, &name))
      return refuse("line " + std::to_string(number) + ": bad header line '" + line.substr(0, 60) + "'");
    int index = HeaderIndex(name);
    if (seen[index]) return refuse("line " + std::to_string(number) + ": '" + name + "' given twice");
    seen[index] = true;
  }
  for (int i = 0; i < kHeaderLines; ++i)
    if (!seen[i]) return refuse(std::string("the header has no '") + kHeaderNames[i] + "' line");

  // The body: every line before the first damaged one is good, and lines come
  // in pass order, so every pass before the last good line's pass is whole.
  bool anyEvent = false;
  uint64_t lastPass = 0;
  auto cutShort = [&](uint64_t wholePasses, const std::string& why) {
    demo->passes = wholePasses;
    while (!demo->events.empty() && demo->events.back().pass >= wholePasses) demo->events.pop_back();
    demo->problem = why;
    return kDemoCutShort;
  };
  auto passesBeforeLast = [&]() { return anyEvent ? lastPass : 0; };
  while (nextLine(&line, &whole)) {
    std::string where = "line " + std::to_string(number);
    if (!whole) return cutShort(passesBeforeLast(), "cut short in " + where);
    if (line.compare(0, 4, "end ") == 0) {
      int64_t passes = 0;
      if (!ParseInteger(line.substr(4), 0, INT64_MAX, &passes) ||
          (anyEvent && static_cast<uint64_t>(passes) <= lastPass))
        return cutShort(passesBeforeLast(), where + ": bad end line");
      demo->passes = static_cast<uint64_t>(passes);
      return kDemoWhole;
    }
    InputScriptEvent e;
    bool blank = false;
    std::string why;
    bool good = ParseInputScriptLine(line, resolve, true, &e, &blank, &why);
    if (good && !blank && anyEvent && e.pass < lastPass) {
      good = false;
      why = "pass " + std::to_string(e.pass) + " after pass " + std::to_string(lastPass);
    }
    // The damaged line's own pass number cannot be trusted, and it may have
    // been one more event of the last good line's pass.
    if (!good) return cutShort(passesBeforeLast(), where + ": " + why);
    if (blank) continue;
    anyEvent = true;
    lastPass = e.pass;
    demo->events.push_back(std::move(e));
  }
  return cutShort(passesBeforeLast(), "no end line: the recording stopped early");
}
