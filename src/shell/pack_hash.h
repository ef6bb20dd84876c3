// One 64-bit value for a data pack: every file under the directory, by its
// path inside the pack and its bytes. A demo carries it, so that a session
// is never replayed against other pictures or sounds than it was played with.
#pragma once

#include <cstdint>
#include <string>

// Hidden files (names beginning with '.') are left out. A missing or empty
// directory has a value too, the same for every missing one.
uint64_t HashDataPack(const std::string& directory);
