#include "core/data_path.h"

#include <cctype>
#include <map>
#include <mutex>

#include "core/file_system.h"
#include "core/settings.h"
#include "core/warnings.h"

namespace {

std::string gDataSetting;
std::string gDataDirectory;
bool gPackMissing = false;
// Level loads run beside the main thread, which reads these for the status answer.
std::mutex gWarnedFilesLock;
std::map<std::string, std::string> gWarnedFiles;  // path: the line told first

void NoteWarnedFile(const std::string& path, std::string line) {
  std::lock_guard<std::mutex> guard(gWarnedFilesLock);
  gWarnedFiles.emplace(path, std::move(line));
}

#ifndef MEZRIN_INSTALLED_DATA
#define MEZRIN_INSTALLED_DATA "../share/mezrin/data"
#endif
// The installed pack, from the installed game's folder (bin/).
constexpr const char* kInstalledDataFromBinary = MEZRIN_INSTALLED_DATA;

bool Exists(const std::string& path) { return KindOfPath(path) != PathKind::kNone; }

// Walks the path one component at a time, taking the first directory entry
// that matches each component without regard to case.
std::string FindIgnoringCase(const std::string& path) {
  std::string resolved = path[0] == '/' ? "/" : "";
  size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    if (!Exists(candidate)) {
      std::string found;
      if (!FindEntryIgnoringCase(resolved, part, &found)) return path;
      candidate = resolved + found;
    }
    resolved = candidate + (start <= path.size() ? "/" : "");
  }
  return resolved;
}

bool StartsWithDataFolder(const std::string& path) {
  if (path.size() < 4 || path[3] != '/') return false;
  for (int i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(path[i])) != "dat"[i]) return false;
  return true;
}

// How to make a pack: the generator that the build puts beside the game, or its plain name.
std::string GeneratorCommand() {
  const std::string beside = ExecutableDirectory() + "/tools/mezrin-data/mezrin-data";
  return KindOfPath(beside) == PathKind::kFile ? beside : "mezrin-data";
}

}  // namespace

void SetDataDirectory(const std::string& directory) { gDataSetting = directory; }

const std::string& DataDirectory() {
  // Loading threads ask too: the answer is only written when it changes.
  if (!gDataSetting.empty()) {
    if (gDataDirectory != gDataSetting) gDataDirectory = gDataSetting;
    return gDataDirectory;
  }
  // A build keeps its pack beside the game; an installed game finds it under
  // its own prefix, wherever that prefix is (a package, /usr/local, a user's
  // home), so an installation needs no --data.
  const std::string beside = ExecutableDirectory() + "/data";
  const std::string installed = ExecutableDirectory() + "/" + kInstalledDataFromBinary;
  const std::string& found = !DirectoryHasEntries(beside) && DirectoryHasEntries(installed) ? installed : beside;
  if (gDataDirectory != found) gDataDirectory = found;
  return gDataDirectory;
}

std::string MapDataPath(const std::string& gamePath) {
  if (gamePath.empty() || gamePath.find(':') != std::string::npos || gamePath[0] == '/') return gamePath;
  std::string path = gamePath;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.size() >= 4 && StartsWithDataFolder(path)) path = DataDirectory() + "/" + path.substr(4);
  if (Exists(path)) return path;
  return FindIgnoringCase(path);
}

bool CheckDataDirectory() {
  const std::string& directory = DataDirectory();
  gPackMissing = !DirectoryHasEntries(directory);
  if (gPackMissing) {
    const char* what = KindOfPath(directory) == PathKind::kDirectory ? "is empty" : "does not exist";
    WarnUser("data-directory",
             "no data pack: the folder %s %s; build one with: %s build %s (or name another with --data DIR)",
             directory.c_str(), what, GeneratorCommand().c_str(), directory.c_str());
  }
  return !gPackMissing;
}

void WarnUnreadableDataFile(const std::string& path) {
  // Without a pack every file is missing; the one line about the folder says it all.
  if (gPackMissing) return;
  const char* what = KindOfPath(path) == PathKind::kNone ? "missing" : "unreadable";
  NoteWarnedFile(path, std::string("data file ") + what + ": " + path);
  WarnUser(path, "data file %s: %s", what, path.c_str());
}

void WarnBadDataFile(const std::string& path, const std::string& detail) {
  if (gPackMissing) return;
  NoteWarnedFile(path, "data file " + path + ": " + detail);
  WarnUser(path, "data file %s: %s", path.c_str(), detail.c_str());
}

int32_t DataFileWarningCount() {
  std::lock_guard<std::mutex> guard(gWarnedFilesLock);
  return static_cast<int32_t>(gWarnedFiles.size());
}

std::vector<std::string> DataFileWarnings() {
  std::lock_guard<std::mutex> guard(gWarnedFilesLock);
  std::vector<std::string> lines;
  for (const auto& [path, line] : gWarnedFiles) lines.push_back(line);
  return lines;
}

void ForgetDataFileWarnings() {
  std::lock_guard<std::mutex> guard(gWarnedFilesLock);
  gWarnedFiles.clear();
  gPackMissing = false;
}

void RegisterDataPathSettings() {
  static const Setting settings[] = {
      {"data", SettingType::kPath, &gDataSetting, "DIR",
       "data directory with images, sounds and coltab.dat (empty: 'data' next to the game)"},
  };
  RegisterSettings("Data", settings);
}
