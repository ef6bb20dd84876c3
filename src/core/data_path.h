// Where the game's data files are. The game names its files as on the
// original case-insensitive file system, "DAT\intro\intro.tga" or
// "dat\sfx\l1\walk.mp3"; MapDataPath turns such a name into a path inside the
// data directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void SetDataDirectory(const std::string& directory);
// The `--data` setting, else "data" next to the executable.
const std::string& DataDirectory();

// "DAT\" or "dat\" at the front stands for the data directory, "\" for "/".
// A name with a colon or an absolute path is used unchanged. When the exact
// path does not exist, a file whose name differs only in case is taken.
std::string MapDataPath(const std::string& gamePath);

// Tells the user, once, when the data directory is missing or empty; false then.
// Until the next check, files that fail to load are not told one by one.
bool CheckDataDirectory();
// Tells the user, once per path, that a data file is missing or unreadable.
void WarnUnreadableDataFile(const std::string& path);
// A data file that was read but cannot serve as it is: "data file PATH: detail".
void WarnBadDataFile(const std::string& path, const std::string& detail);

// How many data files have been warned about (each once) since the start:
// a pack that plays but is not whole.
int32_t DataFileWarningCount();
// Those warnings as told, the first for each file, in the order of the paths.
std::vector<std::string> DataFileWarnings();
// Forgets the files warned about and a pack found missing: the state a run
// starts in, which tests give each case.
void ForgetDataFileWarnings();

// Registers the `--data` setting.
void RegisterDataPathSettings();
