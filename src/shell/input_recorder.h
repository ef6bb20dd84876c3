// `--record FILE`: a run writes itself as a demo (shell/demo_file.h): what it
// depended on, then everything the shell took from the machine, pass by pass:
// keys, mouse moves, joystick readings, clock readings, the tracker's
// datagrams, the window's closing. Replayed with --playdemo it gives the same
// passes: the same state lines and frames.
#pragma once

#include <cstdint>
#include <string>

// Opens the recording named by the settings (none: recording stays off);
// false with a reason when it cannot be written.
bool StartInputRecording(std::string* error);
bool IsRecordingInput();
void RecordKey(bool down, uint32_t keyCode);
void RecordMouse(int32_t x, int32_t y);
void RecordPosition(float x, float y);
// Written only when the reading changes.
void RecordJoystick(bool readOk, uint32_t x, uint32_t y);
void RecordClock(uint32_t clock);
void RecordQuit();
// Ends the demo with the number of passes that ran.
void FinishInputRecording();
