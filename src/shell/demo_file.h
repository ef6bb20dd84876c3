// A demo: a recorded session that replays exactly. A header names what the
// run depended on; the body is the run's input, pass by pass, in the
// input-script format, with the datagrams the tracker's port took; the last
// line counts the passes.
//   mezrin demo 1
//   seed 42 / rate 100 / control keyboard / steering 0 / start-scene 0 /
//   autoplay 0 / [autoplay-style sloppy] / attract-after 0 / pack 5be1d04a9c3f0e27
//   body
//   0 clock 5321
//   ...
//   end 6000
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/control_block.h"
#include "shell/input_script.h"
#include "shell/shell_options.h"

constexpr int32_t kDemoVersion = 1;

struct DemoHeader {
  int32_t version = kDemoVersion;
  int32_t seed = 0;
  int32_t rate = 100;
  int32_t controlMode = kControlKeyboard;
  int32_t steering = 0;
  int32_t startScene = kSceneIntro;
  bool autoplay = false;
  int32_t autoplayStyle = kAutoplaySteady;  // a line of its own only when sloppy
  int32_t attractAfter = 0;                 // seconds, 0 off
  uint64_t pack = 0;                        // hash of the data pack's files
};

std::string DemoHeaderText(const DemoHeader& header);
// What a recording's header takes from the run's options (all but the pack),
// and what a replay's options take from the header: the same fields.
void DemoHeaderFromOptions(const ShellOptions& options, DemoHeader* header);
void ApplyDemoHeader(const DemoHeader& header, ShellOptions* options);
std::string DemoEndLine(uint64_t passes);

enum DemoReadResult {
  kDemoWhole,     // every recorded pass can be played
  kDemoCutShort,  // truncated or corrupt: play `passes` passes, then stop
  kDemoRefused,   // not a demo this game can play at all
};

struct Demo {
  DemoHeader header;
  std::vector<InputScriptEvent> events;  // in pass order, only those of whole passes
  uint64_t passes = 0;                   // how many passes to play
  std::string problem;                   // why it was cut short or refused
};

// Reads a demo's text. Never fails on bad bytes: a damaged body gives
// kDemoCutShort with the passes before the damage, a damaged header kDemoRefused.
DemoReadResult ReadDemo(const std::string& text, KeyNameResolver resolve, Demo* demo);
