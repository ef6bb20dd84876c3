// The map of level 1 with its route, for the design notes.
#pragma once

#include <string>

// The level picture at half size as PNG, the route drawn over it. true on success.
bool WriteLevel1Map(const std::string& path);
