#include "core/data_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "core/settings.h"

namespace {

std::string gDataSetting;
std::string gDataDirectory;

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  buffer[n] = '\0';
  std::string path(buffer);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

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
      DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
      if (dir == nullptr) return path;
      std::string found;
      while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
          found = entry->d_name;
          break;
        }
      }
      closedir(dir);
      if (found.empty()) return path;
      candidate = resolved + found;
    }
    resolved = candidate + (start <= path.size() ? "/" : "");
  }
  return resolved;
}

}  // namespace

void SetDataDirectory(const std::string& directory) {
  gDataSetting = directory;
}

const std::string& DataDirectory() {
  gDataDirectory = gDataSetting.empty() ? ExecutableDirectory() + "/data" : gDataSetting;
  return gDataDirectory;
}

std::string MapDataPath(const std::string& gamePath) {
  if (gamePath.empty() || gamePath.find(':') != std::string::npos || gamePath[0] == '/') return gamePath;
  std::string path = gamePath;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.size() >= 4 && strncasecmp(path.c_str(), "dat/", 4) == 0) path = DataDirectory() + "/" + path.substr(4);
  if (Exists(path)) return path;
  return FindIgnoringCase(path);
}

void RegisterDataPathSettings() {
  static const Setting settings[] = {
      {"data", SettingType::kText, &gDataSetting, "DIR",
       "data directory with images, sounds and coltab.dat (empty: 'data' next to the game)"},
  };
  RegisterSettings("Data", settings);
}
