// The shell's own settings. The shell reads them and hands each subsystem
// what it needs when it starts it; no other library sees them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/control_block.h"

// How the autopilot plays: as the route needs; like a person (late, early,
// past the mark, pausing, now and then the wrong way); or with the arrow keys,
// looking every 150 ms.
enum AutoplayStyle : int32_t { kAutoplaySteady = 0, kAutoplaySloppy = 1, kAutoplayKeys = 2, kAutoplayStyleCount = 3 };
inline constexpr const char* kAutoplayStyleNames[] = {"steady", "sloppy", "keys", nullptr};

struct ShellOptions {
  int32_t controlMode = kControlKeyboard;  // ControlMode in force from the start
  int32_t steering = 0;                    // level 2's steering style
  int32_t rate = 100;                      // passes per second
  int32_t trace = 0;                       // 0 off, 1 what matters, 2 every text
  int32_t seed = -1;                       // -1: the calendar time in seconds, see FixSeed
  int32_t startScene = kSceneIntro;        // where the first restart goes
  bool headless = false;
  bool realtime = false;
  int32_t frames = 0;                    // 0: run until Escape
  std::vector<std::string> screenshots;  // "PASS:FILE.png"
  std::string logState;
  int32_t hashEvery = 1;  // the state line carries the frame's hash every Nth pass (0: never)
  std::string inputScript;
  int32_t logEvery = 1;                     // a state line every Nth pass
  std::string timedemo;                     // a demo to play as fast as the machine goes, with frame times at the end
  std::string record;                       // write the run as a demo
  std::string playdemo;                     // replay a demo, windowed (paced) or headless
  bool autoplay = false;                    // the scene's autopilot steers the player
  int32_t autoplayStyle = kAutoplaySteady;  // how it plays: as the route needs, or like a person
  int32_t attractAfter = 0;  // seconds without a visitor's input before the autopilot takes over (0: never)
  int32_t loops = 0;         // end the run once the game has come back to the intro this often (0: never)
};

extern ShellOptions Options;

void RegisterShellSettings();

// Turns a seed of -1 into the calendar time in seconds. The game does it once,
// before anything runs, so that a recording names the seed the run used.
void FixSeed(ShellOptions* options);
