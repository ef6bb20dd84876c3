// `--playdemo FILE` and `--timedemo FILE`: a demo replayed exactly, in a
// window or headless.
#pragma once

#include <string>

#include "shell/input_script.h"

enum DemoPlaybackResult {
  kPlaybackNone,     // no demo asked for
  kPlaybackReady,    // the run is set up to replay it
  kPlaybackRefused,  // *error says why, in one line (another pack, an unknown version, not a demo)
  kPlaybackEmpty,    // nothing whole to play; *error says why
};

// Reads the demo, checks it against this game and its data pack, takes its
// settings and hands its events to the script player.
DemoPlaybackResult PrepareDemoPlayback(KeyNameResolver resolve, std::string* error);
bool IsPlayingDemo();
// After the run: when the demo was cut short and played to its end, the one
// line that says so (empty otherwise).
std::string DemoPlaybackNote();
