// `--record FILE`: a windowed run writes everything the shell took from the
// machine, pass by pass, as an input script. Replayed headless with the
// recorded seed, it gives the same passes: the same state lines and frames.
#pragma once

#include <cstdint>
#include <string>

// Opens the recording named by the settings (none: recording stays off);
// false with a reason when it cannot be written.
bool StartInputRecording(std::string* error);
bool IsRecordingInput();
void RecordKey(bool down, uint32_t keyCode);
void RecordMouse(int32_t x, int32_t y);
// Written only when the reading changes.
void RecordJoystick(bool readOk, uint32_t x, uint32_t y);
void RecordClock(uint32_t clock);
void RecordQuit();
void FinishInputRecording();
