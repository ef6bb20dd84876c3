// The game's answer to "/mezrin/status": what a technician asks a running
// installation from the next room, as "name=value" pairs separated by spaces.
#pragma once

#include <cstdint>
#include <string>

#include "osc/installation_link.h"

// At the end of every pass, with the frame clock: the pass rate is measured
// over each whole second.
void NoteStatusPass(uint32_t frameClock);

// The answer's figures, read without allocating (the status page takes them
// every pass): the same numbers whichever way the technician asks.
struct StatusFigures {
  int32_t scene = 0;
  int32_t rate = -1;  // measured; -1 until a whole second has run
  int32_t rateSet = 0;
  LinkStatus link;
  uint64_t stalls = 0;
  int32_t packWarnings = 0;
};
StatusFigures CurrentStatusFigures();

// scene, rate (measured) and rate_set, the link's fields (tracker silence,
// the sound computer's refused datagrams and dropped cue frames), stalls and
// pack_warnings.
std::string StatusReport();
