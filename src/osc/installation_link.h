// The installation's link: the tracker's messages in, air jets and cues out.
#pragma once

#include <cstdint>

void StartInstallationLink();
// 1 when a message with at least one argument was handled, else 0.
int PollInstallationLink();
// At the end of each pass: the pass's cues to the sound computer go out together.
void EndInstallationPass();
void StopInstallationLink();
