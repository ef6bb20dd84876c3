// What a run records at the end of every pass, windowed or headless: one
// state line per pass (`--log-state`) and the frame buffer of chosen passes
// (`--screenshot PASS:FILE.png`).
#pragma once

#include <cstdint>
#include <string>

// Opens what the settings ask for; false with a reason when one is unusable.
bool StartPassRecord(std::string* error);
void RecordPass(uint64_t pass);
void FinishPassRecord();

// One JSON state line for the pass that just ended (without a newline).
std::string StateLine(uint64_t pass);
