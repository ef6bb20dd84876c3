// The attract loop. With --autoplay the scenes' autopilots play from the
// start; a visitor's input (a key, a mouse move, a joystick move, a tracker
// position that moves) hands the game to the visitor at once, and after
// --attract-after seconds without any the autopilots take over again. All of
// it follows the input the shell takes and the frame clock, so a recorded
// session replays with the same hand-overs.
#pragma once

#include <cstdint>

// At the control block's reset: the autopilot is on when --autoplay is.
void StartAttract();
bool AutopilotActive();
// How many times a visitor's input has come since the start: a change from
// one pass to the next means someone is at the controls.
uint64_t VisitorInputCount();

// A visitor's key, from a window or a script.
void NoteVisitorKey();
// The pointer in frame pixels: a move of more than a few pixels from where it
// rested counts, so the pointer's first report or a jitter does not.
void NoteVisitorMouse(int32_t x, int32_t y);
// Every joystick sample: a move of more than a few per cent of the axis counts.
void NoteJoystickReading(bool readOk, uint32_t x, uint32_t y);
// After the pass's polls: a tracker position that moved counts, one that
// stands still (nobody in the area) does not.
void NoteTrackerReading(float x, float y, uint32_t count);

// Just before the scene's step: lets go of the key an autopilot pressed a pass
// ago, hands the game back to the autopilot once the visitor has been away
// long enough, runs the scene's autopilot while it plays, and presses the key
// it asked for through the shell's key path. With --autoplay-style the
// autopilot's wish goes through the sloppy player's hands or the keyboard
// player's arrow keys before the step reads it.
void AttractStep(void (*autoplay)());
