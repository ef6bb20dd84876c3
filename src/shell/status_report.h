// The game's answer to "/mezrin/status": what a technician asks a running
// installation from the next room, as "name=value" pairs separated by spaces.
#pragma once

#include <cstdint>
#include <string>

// At the end of every pass, with the frame clock: the pass rate is measured
// over each whole second.
void NoteStatusPass(uint32_t frameClock);
// scene, rate (measured) and rate_set, the link's fields (tracker silence,
// the sound computer's refused datagrams and dropped cue frames), stalls and
// pack_warnings.
std::string StatusReport();
