// The installation's side of the cues: level 1's cues to the sound computer,
// the air jets and the player events to the air-jet controller.
#pragma once

#include "core/cue_sink.h"

void OpenPeers();
// The sink the shell chooses in installation mode; the link's stop also
// switches the jets off through it.
const CueSink& NetworkCueSink();

// Registers the peer hosts, ports and the listener's settings.
void RegisterOscSettings();
