#include "shell/pack_hash.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/frame_hash.h"

namespace {

void ListFiles(const std::string& root, const std::string& relative, std::vector<std::string>* files) {
  std::string path = relative.empty() ? root : root + "/" + relative;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    std::string inner = relative.empty() ? name : relative + "/" + name;
    struct stat st;
    if (stat((root + "/" + inner).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      ListFiles(root, inner, files);
    else if (S_ISREG(st.st_mode))
      files->push_back(inner);
  }
}

}  // namespace

uint64_t HashDataPack(const std::string& directory) {
  std::vector<std::string> files;
  ListFiles(directory, "", &files);
  // Directory order is the file system's; the value must not depend on it.
  std::sort(files.begin(), files.end());
  uint64_t h = HashBytes("mezrin pack", 11);
  std::vector<uint8_t> bytes;
  for (const std::string& name : files) {
    h = HashBytes(name.data(), name.size() + 1, h);  // with its zero, so "ab"+"c" differs from "a"+"bc"
    bytes.clear();
    if (FILE* f = std::fopen((directory + "/" + name).c_str(), "rb")) {
      uint8_t block[65536];
      for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
      std::fclose(f);
    }
    h = HashBytes(bytes.data(), bytes.size(), h);
  }
  return h;
}
