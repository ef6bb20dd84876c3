// The installation link's one listener, program-wide.
#pragma once

#include "osc/udp_listener.h"

UDPListener& LinkListener();
