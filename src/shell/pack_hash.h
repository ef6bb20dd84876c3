// One 64-bit value for a data pack: each file the game reads from it, by its
// path inside the pack and its bytes (a missing file counts as missing). A
// demo carries it, so that a session is never replayed against other pictures
// or sounds than it was played with. Files the game does not read (a note, a
// picture left over from an older pack) do not count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pack-relative, '/'-separated: the colour table, the shell's, each scene's
// and the sound bank's files, as their descriptions name them.
std::vector<std::string> GamePackFiles();
uint64_t HashPackFiles(const std::string& directory, const std::vector<std::string>& names);
// The game's files in the data directory in use.
uint64_t HashGamePack();
