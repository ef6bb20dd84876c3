// The timedemo's figures: how long each pass took, by the scene it ran.
#pragma once

#include <cstdint>
#include <string>

void ClearFrameTimes();
void NoteFrameTime(int32_t sceneId, double milliseconds);
// One line per scene that ran: passes, mean and 99th-percentile (nearest
// rank) frame time in milliseconds.
std::string FrameTimeReport();
