#include "shell/demo_playback.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/data_path.h"
#include "shell/demo_file.h"
#include "shell/main_loop.h"
#include "shell/pack_hash.h"
#include "shell/script_player.h"
#include "shell/shell_options.h"

namespace {

bool gPlaying = false;
bool gCutShort = false;
uint64_t gPasses = 0;
std::string gDemoPath;
std::string gProblem;

// A recording on the machine's clock reads it in every pass it presents, so
// its clock stops only where the recording stopped. An end line further out
// than this after the last reading has been edited: beyond the input there
// is only a clock that stands still.
constexpr uint64_t kPassesWithoutClock = 100;

// Where a demo's input really ends: the pass after its last event, when it
// carries the clock and its end line lies far beyond its last reading; else
// its end line.
uint64_t InputEnd(const Demo& demo, std::string* why) {
  bool clocked = false;
  uint64_t lastEvent = 0;
  for (const InputScriptEvent& e : demo.events) {
    clocked = clocked || e.kind == InputScriptEvent::kClock;
    lastEvent = e.pass;
  }
  if (!clocked || demo.passes <= lastEvent + 1 + kPassesWithoutClock) return demo.passes;
  *why = "the end line says " + std::to_string(demo.passes) + " passes, but the recorded input ends at pass " +
         std::to_string(lastEvent);
  return lastEvent + 1;
}

std::string Hex(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

}  // namespace

DemoPlaybackResult PrepareDemoPlayback(KeyNameResolver resolve, std::string* error) {
  gPlaying = false;
  gCutShort = false;
  gDemoPath = !Options.timedemo.empty() ? Options.timedemo : Options.playdemo;
  if (gDemoPath.empty()) return kPlaybackNone;
  std::ifstream in(gDemoPath, std::ios::binary);
  if (!in) {
    *error = "cannot read demo " + gDemoPath;
    return kPlaybackRefused;
  }
  std::stringstream text;
  text << in.rdbuf();
  Demo demo;
  DemoReadResult result = ReadDemo(text.str(), resolve, &demo);
  if (result == kDemoRefused) {
    *error = "demo " + gDemoPath + " refused: " + demo.problem;
    return kPlaybackRefused;
  }
  uint64_t pack = HashGamePack();
  if (demo.header.pack != pack) {
    *error = "demo " + gDemoPath + " refused: it was recorded with another data pack (" + Hex(demo.header.pack) +
             ", this one is " + Hex(pack) + " in " + DataDirectory() + ")";
    return kPlaybackRefused;
  }
  gCutShort = result == kDemoCutShort;
  gProblem = demo.problem;
  if (!gCutShort) {
    const uint64_t end = InputEnd(demo, &gProblem);
    gCutShort = end != demo.passes;
    demo.passes = end;
  }
  gPasses = demo.passes;
  if (demo.passes == 0 && gCutShort) {
    *error = "demo " + gDemoPath + ": " + demo.problem + "; not one whole pass to play";
    return kPlaybackEmpty;
  }
  // The run is the recorded one: what it depended on comes from the demo.
  ApplyDemoHeader(demo.header, &Options);
  Options.realtime = false;
  uint64_t limit = demo.passes;
  if (Options.frames > 0 && static_cast<uint64_t>(Options.frames) < limit) {
    limit = static_cast<uint64_t>(Options.frames);
    gCutShort = false;  // the user asked for fewer passes than there are
  }
  // A demo that recorded no passes at all still runs the one pass every run has.
  Options.frames = static_cast<int32_t>(limit > INT32_MAX ? INT32_MAX : (limit == 0 ? 1 : limit));
  LoadScriptEvents(std::move(demo.events));
  gPlaying = true;
  return kPlaybackReady;
}

bool IsPlayingDemo() { return gPlaying; }

std::string DemoPlaybackNote() {
  if (!gPlaying || !gCutShort || CurrentPass() < gPasses) return "";
  return "demo " + gDemoPath + ": " + gProblem + "; playback ended after pass " + std::to_string(gPasses - 1) +
         ", the last whole one";
}
