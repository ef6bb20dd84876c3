// mezrin-osc: rehearsing the installation without its hardware.
//   mezrin-osc track HOST PORT [--typed] [--path FILE] [--rate HZ]
//   mezrin-osc monitor PORT [--rates] [--seconds S] [--count N]
//   mezrin-osc status HOST [PORT]
//   mezrin-osc stats FILE [DAY]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "osc_tool.h"

namespace {

// Returns the exit code, so a rejected command line can end with `return Usage()`. The text goes
// to stderr and leaves stdout to the commands' results.
int Usage() {
  std::fputs(
      "usage: mezrin-osc track HOST PORT [--typed] [--path FILE] [--rate HZ] [--screenshot FILE.bmp]\n"
      "         send /mezrin/player1/xy from the mouse in a small window (or from FILE: lines 'x y',\n"
      "         'restart N', 'calibrate', 'wait MS'); keys 1 and 2 restart, C calibrates, Escape ends;\n"
      "         untyped as the tracker sends, or --typed\n"
      "       mezrin-osc monitor PORT [--rates] [--seconds S] [--count N]\n"
      "         print every message received on PORT, typed and untyped, one line each, or with\n"
      "         --rates each address's messages per second, every second\n"
      "       mezrin-osc status HOST [PORT]\n"
      "         ask the game on HOST (port 5133) for its status and print the answer\n"
      "       mezrin-osc stats FILE [DAY]\n"
      "         summarise the game's --stats FILE for DAY (YYYY-MM-DD, default today): visits per hour,\n"
      "         completion of each level, median time in each; malformed lines are counted and skipped\n",
      stderr);
  return kUsage;
}

// Accepts a decimal number only if it fills the whole text and lies in low..high. `*out` is
// written on success alone, so a default already there survives a failure.
bool Number(const std::string& text, int low, int high, int* out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // For "12x" strtol stops at the 'x', which fails the second test. An empty text leaves `end` on
  // its terminating zero, so it needs a test of its own.
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  if (command == "status") {
    int port = 5133;
    // The size is tested before args[2] is read; without a third argument the port keeps its
    // default.
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !Number(args[2], 1, 65535, &port))) return Usage();
    return AskStatus(args[1], port);
  }
  if (command == "stats") {
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !IsDayText(args[2]))) return Usage();
    return PrintVisitSummary(args[1], args.size() == 3 ? args[2] : LocalToday());
  }
  if (command == "monitor") {
    MonitorOptions options;
    if (args.size() < 2 || !Number(args[1], 1, 65535, &options.port)) return Usage();
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--rates") {
        // An option that takes a value is matched only when another argument follows, so a
        // trailing "--seconds" falls through to the usage text. `++i` then consumes the value,
        // which the loop would otherwise read as an option.
        options.rates = true;
      } else if (args[i] == "--seconds" && i + 1 < args.size()) {
        if (!Number(args[++i], 1, 86400, &options.seconds)) return Usage();
      } else if (args[i] == "--count" && i + 1 < args.size()) {
        if (!Number(args[++i], 1, 1 << 30, &options.count)) return Usage();
      } else {
        return Usage();
      }
    }
    return Monitor(options);
  }
  if (command == "track") {
    TrackOptions options;
    // HOST and PORT have fixed places, so options are read from index 3 on.
    if (args.size() < 3 || !Number(args[2], 1, 65535, &options.port)) return Usage();
    options.host = args[1];
    for (size_t i = 3; i < args.size(); ++i) {
      if (args[i] == "--typed") {
        options.typed = true;
      } else if (args[i] == "--path" && i + 1 < args.size()) {
        options.path = args[++i];
      } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
        options.screenshot = args[++i];
      } else if (args[i] == "--rate" && i + 1 < args.size()) {
        // The lower bound matters: playing a path divides a million microseconds by the rate.
        if (!Number(args[++i], 1, 1000, &options.rate)) return Usage();
      } else {
        return Usage();
      }
    }
    return Track(options);
  }
  // Reached only by a command that matched none of the names above.
  return Usage();
}
