// What a run records at the end of every pass, windowed or headless: one
// state line per pass (`--log-state`) and the frame buffer of chosen passes
// (`--screenshot PASS:FILE.png`).
#pragma once

#include <cstdint>
#include <string>

// Opens what the settings ask for; false with a reason when one is unusable
// (a file that cannot be written, a screenshot after the run's last pass).
// A state log named "-" goes to standard output.
bool StartPassRecord(std::string* error);
// `last`: the run ends after this pass; a thinned log (--log-every) still ends with it.
void RecordPass(uint64_t pass, bool last);
// Completes the files; false when a screenshot or the state log could not be
// written. Screenshots of passes the run never reached are said on stderr.
bool FinishPassRecord();

// One JSON state line for the pass that just ended (without a newline).
std::string StateLine(uint64_t pass);
