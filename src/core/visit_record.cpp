/*
 * Turns a VisitRecord into one line of JSON and back. VisitLine writes the fields in a fixed
 * order; ReadVisitLine walks the text once with a LineReader, and ReadField picks the parser by
 * key and marks a bit for each known field. Keys may come in any order and unknown ones are
 * skipped, but a line counts only when it is well formed to its end and holds every known field.
 * WallTimeText makes time stamps in the shape the reader demands.
 */
#include "core/visit_record.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "core/number_text.h"

namespace {

// Escapes just the two characters that LineReader::String can undo: a"b is written as a\"b.
void AppendQuoted(std::string* out, const std::string& text) {
  *out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') *out += '\\';
    *out += c;
  }
  *out += '"';
}

// The shape a time stamp must have for its day and hour to be read off it.
bool IsWallTimeText(const std::string& text) {
  // 'd' stands for a digit and '+' for either sign; the rest must match exactly. Only the shape is
  // checked, so a month of 99 passes.
  static const char kShape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
  // sizeof counts the closing null, hence the - 1; equal lengths also keep kShape[i] in range
  // below.
  if (text.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char want = kShape[i];
    const char c = text[i];
    if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : want == '+' ? (c != '+' && c != '-') : c != want)
      return false;
  }
  return true;
}

// Reads the flat JSON object of a visit's line: strings without escapes but
// \" and \\, whole numbers, true and false, and arrays of those.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  // On a mismatch only space is skipped, so the caller can try something else at the same place.
  bool Take(char c) {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  char Peek() {
    SkipSpace();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  bool String(std::string* out) {
    if (!Take('"')) return false;
    out->clear();
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      // JSON allows no raw control characters inside a string.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\\')) return false;
        c = text_[at_++];
      }
      *out += c;
    }
    // True only if a closing quote ended the loop, and steps over it; a text that ran out gives
    // false.
    return at_ < text_.size() && text_[at_++] == '"';
  }
  bool Integer(int64_t* out) {
    SkipSpace();
    const size_t from = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    // Takes the sign and digits only. Of "1.5" it reads 1 and leaves ".5", on which the caller's
    // next Take fails.
    return ParseInteger(text_.substr(from, at_ - from), INT64_MIN, INT64_MAX, out);
  }
  bool Bool(bool* out) {
    SkipSpace();
    for (const bool value : {true, false}) {
      const std::string word = value ? "true" : "false";
      // compare throws if at_ is past the end, but at_ never exceeds the size; at the end it just
      // finds no match.
      if (text_.compare(at_, word.size(), word) == 0) {
        at_ += word.size();
        *out = value;
        return true;
      }
    }
    return false;
  }
  // A value of any kind this reader knows, thrown away.
  bool SkipValue() {
    std::string text;
    int64_t number = 0;
    bool flag = false;
    switch (Peek()) {
      case '"':
        return String(&text);
      case 't':
      case 'f':
        return Bool(&flag);
      case '[':
        // Arrays may nest, as each element comes back through SkipValue.
        return Array([this] { return SkipValue(); });
      default:
        return Integer(&number);
    }
  }
  template <typename Element>
  bool Array(Element element) {
    if (!Take('[')) return false;
    // An empty list is settled here, because the loop reads an element before it looks for a
    // comma.
    if (Take(']')) return true;
    do {
      if (!element()) return false;
    } while (Take(','));
    return Take(']');
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
  }
  // A reference, so the text must outlive the reader.
  const std::string& text_;
  size_t at_ = 0;
};

bool ReadCount(LineReader* reader, int32_t limit, int32_t* out) {
  int64_t value = 0;
  // limit itself is allowed. The check is made in 64 bits, before the cast could cut a large
  // number down to a valid one.
  if (!reader->Integer(&value) || value < 0 || value > limit) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool ReadMilliseconds(LineReader* reader, int64_t* out) { return reader->Integer(out) && *out >= 0; }

// False makes the whole line fail, so it doesn't matter that a bit is set before its value is
// read. A repeated key overwrites the earlier value.
bool ReadField(LineReader* reader, const std::string& key, VisitRecord* visit, uint32_t* seen) {
  enum : uint32_t {
    kStart = 1,
    kEnd = 2,
    kScenes = 4,
    kMachines = 8,
    kPieces = 16,
    kHits = 32,
    kRocket = 64,
    kGate = 128,
    kAutopilot = 256,
    kLevel1 = 512,
    kLevel2 = 1024,
    kEnded = 2048
  };
  if (key == "start" || key == "end") {
    std::string& time = key == "start" ? visit->start : visit->end;
    *seen |= key == "start" ? kStart : kEnd;
    return reader->String(&time) && IsWallTimeText(time);
  }
  if (key == "scenes") {
    *seen |= kScenes;
    // Cleared so that a repeated key replaces the set and doesn't add to it.
    visit->scenes = 0;
    return reader->Array([&] {
      int32_t scene = 0;
      // Scenes count from 0, so the highest is one below the limit, which also bounds the shift:
      // [0,3] gives 1 | 8 = 9.
      if (!ReadCount(reader, kVisitSceneLimit - 1, &scene)) return false;
      visit->scenes |= 1u << scene;
      return true;
    });
  }
  if (key == "machines") {
    *seen |= kMachines;
    visit->machines = 0;
    return reader->Array([&] {
      std::string name;
      if (!reader->String(&name)) return false;
      for (int32_t m = 0; m < kVisitMachineCount; ++m)
        if (name == kVisitMachineNames[m]) {
          visit->machines |= 1u << m;
          return true;
        }
      // An unknown machine fails the line, while an unknown key is skipped.
      return false;
    });
  }
  // The comma operator marks the field, then returns the result of the read; the lines below work
  // the same way.
  if (key == "pieces") return *seen |= kPieces, ReadCount(reader, 1000, &visit->pieces);
  if (key == "hits") return *seen |= kHits, ReadCount(reader, INT32_MAX, &visit->hits);
  if (key == "rocket") return *seen |= kRocket, reader->Bool(&visit->rocket);
  if (key == "gate") return *seen |= kGate, reader->Bool(&visit->gate);
  if (key == "autopilot") return *seen |= kAutopilot, reader->Bool(&visit->autopilot);
  if (key == "level1Ms") return *seen |= kLevel1, ReadMilliseconds(reader, &visit->level1Ms);
  if (key == "level2Ms") return *seen |= kLevel2, ReadMilliseconds(reader, &visit->level2Ms);
  if (key == "ended") return *seen |= kEnded, reader->String(&visit->ended);
  return reader->SkipValue();
}

// All twelve bits from 1 to 2048 added up. A new field in ReadField needs its own bit, and this
// sum must grow with it.
constexpr uint32_t kEveryField = 4095;

}  // namespace

std::string WallTimeText(int64_t secondsSince1970) {
  const std::time_t when = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  localtime_r(&when, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset = local.tm_gmtoff / 60;
  // The sign is split off so that / and % work on a positive number: an offset of -12600 seconds
  // is -210 minutes and becomes "-03:30".
  const long minutes = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60 % 100, minutes % 60);
  return std::string(text) + zone;
}

std::string VisitLine(const VisitRecord& visit) {
  std::string line = "{\"start\":";
  AppendQuoted(&line, visit.start);
  line += ",\"end\":";
  AppendQuoted(&line, visit.end);
  line += ",\"scenes\":[";
  // Empty until the first element is written, so no comma leads the list: a scenes value of 9
  // gives [0,3].
  const char* comma = "";
  for (int32_t scene = 0; scene < kVisitSceneLimit; ++scene)
    if (visit.scenes & (1u << scene)) {
      line += comma + std::to_string(scene);
      comma = ",";
    }
  line += "],\"machines\":[";
  comma = "";
  for (int32_t m = 0; m < kVisitMachineCount; ++m)
    if (visit.machines & (1u << m)) {
      line += comma;
      AppendQuoted(&line, kVisitMachineNames[m]);
      comma = ",";
    }
  // Holds only fixed text, numbers and booleans, whose longest forms fit; ended can be of any
  // length and goes through AppendQuoted.
  char rest[256];
  std::snprintf(rest, sizeof rest,
                "],\"pieces\":%d,\"hits\":%d,\"rocket\":%s,\"gate\":%s,\"autopilot\":%s,\"level1Ms\":%lld,"
                "\"level2Ms\":%lld,\"ended\":",
                visit.pieces, visit.hits, visit.rocket ? "true" : "false", visit.gate ? "true" : "false",
                visit.autopilot ? "true" : "false", static_cast<long long>(visit.level1Ms),
                static_cast<long long>(visit.level2Ms));
  line += rest;
  AppendQuoted(&line, visit.ended);
  return line + "}";
}

bool ReadVisitLine(const std::string& line, VisitRecord* visit) {
  // Filled in place of *visit, so a line that fails halfway leaves the caller's record unchanged.
  VisitRecord read;
  LineReader reader(line);
  if (!reader.Take('{')) return false;
  uint32_t seen = 0;
  if (!reader.Take('}')) {
    do {
      std::string key;
      if (!reader.String(&key) || !reader.Take(':') || !ReadField(&reader, key, &read, &seen)) return false;
    } while (reader.Take(','));
    if (!reader.Take('}')) return false;
  }
  // Refuses text after the closing brace, and also "{}", which parses but has seen no field.
  if (!reader.AtEnd() || seen != kEveryField) return false;
  *visit = read;
  return true;
}
