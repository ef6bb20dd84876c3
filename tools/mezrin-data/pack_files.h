// Where the pack's parts put their files.
#pragma once

#include <string>

// packDir + "/" + relative, after creating the directories on the way;
// empty (with a message on standard error) when they cannot be created.
std::string PreparePackFile(const std::string& packDir, const std::string& relative);
