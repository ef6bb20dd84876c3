// The game's manual page (section 6), written from the one settings table
// like --help and docs/settings.md, so the three never disagree.
#pragma once

#include <string>

// The whole page in roff, for the registered settings.
std::string ManualPage(const char* version);
