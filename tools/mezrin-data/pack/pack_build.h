// The whole default pack.
#pragma once

#include <string>

// Every part of the pack into packDir; false (with messages on standard
// error) when any part could not be written.
bool BuildPack(const std::string& packDir);
