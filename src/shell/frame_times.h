// The timedemo's figures: how long each pass took, by the scene it ran.
#pragma once

#include <cstdint>
#include <string>

void ClearFrameTimes();
void NoteFrameTime(int32_t sceneId, double milliseconds);
// One line per scene that ran: passes, mean, 99th-percentile (nearest rank)
// and worst frame time in milliseconds; with a unit above 0 (milliseconds of
// one frame copy), the three as multiples of it.
std::string FrameTimeReport(double unitMs = 0.0);

// The yardstick of the frame times: milliseconds of one memcpy of an
// 800 x 600 frame from memory that has been written (a never-written buffer
// reads the zero page and looks twice as fast), the median of many.
double MeasureFrameCopy();
