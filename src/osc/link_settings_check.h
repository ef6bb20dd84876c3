// Installation settings the link cannot work with are caught before the game
// starts: a game that never hears its tracker looks just like a quiet tracker.
#pragma once

#include <cstdint>
#include <string>

#include "osc/osc_options.h"

// 0 when the tracker's port can be bound as configured, every allowed sender
// is an IPv4 address and both peer hosts resolve; -1 with a one-line reason.
int32_t CheckLinkSettings(const OscOptions& options, std::string* error);
