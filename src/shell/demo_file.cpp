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

// A named field takes one of `names`, minimum..maximum by index.
enum class FieldKind { kWhole, kFlag, kNamed, kPack };

// The header's fields, one line "name value" each, written in this order and
// read in any: the one list the writer, the reader and the run's options go by.
struct HeaderField {
  const char* name;
  FieldKind kind;
  int64_t minimum = 0;
  int64_t maximum = 0;
  int32_t DemoHeader::*number = nullptr;  // a whole number or the control mode
  int32_t ShellOptions::*numberOption = nullptr;
  bool DemoHeader::*flag = nullptr;
  bool ShellOptions::*flagOption = nullptr;
  // Written only when it differs from its default, and the default when it is
  // missing: demos from before the field play on, their bytes unchanged.
  bool optional = false;
  const char* const* names = nullptr;
  int32_t fallback = 0;  // the name written for an index out of range
};

const HeaderField kHeaderFields[] = {
    {"seed", FieldKind::kWhole, 0, INT32_MAX, &DemoHeader::seed, &ShellOptions::seed},
    {"rate", FieldKind::kWhole, 10, 1000, &DemoHeader::rate, &ShellOptions::rate},
    {"control", FieldKind::kNamed, 0, kControlModeCount - 1, &DemoHeader::controlMode, &ShellOptions::controlMode,
     nullptr, nullptr, false, kControlModeNames, kControlKeyboard},
    {"steering", FieldKind::kWhole, 0, 1, &DemoHeader::steering, &ShellOptions::steering},
    {"start-scene", FieldKind::kWhole, 0, kSceneCount - 1, &DemoHeader::startScene, &ShellOptions::startScene},
    {"autoplay", FieldKind::kFlag, 0, 1, nullptr, nullptr, &DemoHeader::autoplay, &ShellOptions::autoplay},
    {"autoplay-style", FieldKind::kNamed, 0, kAutoplayStyleCount - 1, &DemoHeader::autoplayStyle,
     &ShellOptions::autoplayStyle, nullptr, nullptr, true, kAutoplayStyleNames, kAutoplaySteady},
    {"attract-after", FieldKind::kWhole, 0, INT32_MAX, &DemoHeader::attractAfter, &ShellOptions::attractAfter},
    {"pack", FieldKind::kPack},  // the pack's own, never an option
};
constexpr int kHeaderLines = sizeof kHeaderFields / sizeof kHeaderFields[0];

int HeaderIndex(const std::string& name) {
  for (int i = 0; i < kHeaderLines; ++i)
    if (name == kHeaderFields[i].name) return i;
  return -1;
}

std::string FieldText(const HeaderField& f, const DemoHeader& h) {
  switch (f.kind) {
    case FieldKind::kWhole:
      return std::to_string(h.*f.number);
    case FieldKind::kFlag:
      return h.*f.flag ? "1" : "0";
    case FieldKind::kNamed: {
      const int32_t index = h.*f.number;
      return f.names[index >= f.minimum && index <= f.maximum ? index : f.fallback];
    }
    case FieldKind::kPack: {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016" PRIx64, h.pack);
      return hex;
    }
  }
  return {};
}

bool ReadField(const HeaderField& f, const std::string& value, DemoHeader* h) {
  int64_t v = 0;
  switch (f.kind) {
    case FieldKind::kWhole:
    case FieldKind::kFlag:
      if (!ParseInteger(value, f.minimum, f.maximum, &v)) return false;
      if (f.kind == FieldKind::kFlag) {
        h->*f.flag = v == 1;
      } else {
        h->*f.number = static_cast<int32_t>(v);
      }
      return true;
    case FieldKind::kNamed:
      for (int64_t index = f.minimum; index <= f.maximum; ++index)
        if (value == f.names[index]) {
          h->*f.number = static_cast<int32_t>(index);
          return true;
        }
      return false;
    case FieldKind::kPack:
      return ReadHex64(value, &h->pack);
  }
  return false;
}

}  // namespace

std::string DemoHeaderText(const DemoHeader& h) {
  std::string text = std::string(kMagic) + " " + std::to_string(h.version) + "\n";
  for (const HeaderField& f : kHeaderFields)
    if (!f.optional || h.*f.number != 0) text += std::string(f.name) + " " + FieldText(f, h) + "\n";
  return text + "body\n";
}

void DemoHeaderFromOptions(const ShellOptions& options, DemoHeader* h) {
  for (const HeaderField& f : kHeaderFields) {
    if (f.numberOption != nullptr) h->*f.number = options.*f.numberOption;
    if (f.flagOption != nullptr) h->*f.flag = options.*f.flagOption;
  }
}

void ApplyDemoHeader(const DemoHeader& h, ShellOptions* options) {
  for (const HeaderField& f : kHeaderFields) {
    if (f.numberOption != nullptr) options->*f.numberOption = h.*f.number;
    if (f.flagOption != nullptr) options->*f.flagOption = h.*f.flag;
  }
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
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const int index = space == std::string::npos ? -1 : HeaderIndex(name);
    if (index < 0 || !ReadField(kHeaderFields[index], line.substr(space + 1), &demo->header))
      return refuse("line " + std::to_string(number) + ": bad header line '" + line.substr(0, 60) + "'");
    if (seen[index]) return refuse("line " + std::to_string(number) + ": '" + name + "' given twice");
    seen[index] = true;
  }
  for (int i = 0; i < kHeaderLines; ++i)
    if (!seen[i] && !kHeaderFields[i].optional)
      return refuse(std::string("the header has no '") + kHeaderFields[i].name + "' line");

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
