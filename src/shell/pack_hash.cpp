#include "shell/pack_hash.h"

#include <cstdio>

#include "audio/sound_list.h"
#include "core/control_block.h"
#include "core/data_path.h"
#include "core/frame_hash.h"
#include "shell/scene_table.h"
#include "shell/shell_files.h"

std::vector<std::string> GamePackFiles() {
  std::vector<std::string> names = {"coltab.dat"};
  for (const DataFile& file : kShellFiles) names.push_back(file.name);
  for (int32_t id = 0; id < kSceneCount; ++id) {
    const SceneEntryPoints* scene = SceneFor(id);
    for (size_t i = 0; i < scene->fileCount; ++i) names.push_back(scene->files[i].name);
  }
  for (const SoundListEntry& sound : kSoundList)
    names.push_back(std::string("sfx/") + sound.folder + "/" + sound.name + ".mp3");
  return names;
}

namespace {

// Each file by its pack name and the bytes found at its path.
uint64_t HashFiles(const std::vector<std::string>& names, const std::vector<std::string>& paths) {
  uint64_t h = HashBytes("mezrin pack", 11);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    h = HashBytes(name.data(), name.size() + 1, h);  // with its zero, so "ab"+"c" differs from "a"+"bc"
    FILE* f = std::fopen(paths[i].c_str(), "rb");
    if (f == nullptr) {
      h = HashBytes(nullptr, 0, ~h);  // unlike an empty file, which hashes nothing with h itself
      continue;
    }
    bytes.clear();
    uint8_t block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    h = HashBytes(bytes.data(), bytes.size(), h);
  }
  return h;
}

}  // namespace

uint64_t HashPackFiles(const std::string& directory, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(directory + "/" + name);
  return HashFiles(names, paths);
}

uint64_t HashGamePack() {
  // Found as the game finds them: a pack whose names differ in case is the same pack.
  std::vector<std::string> names = GamePackFiles();
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(MapDataPath("dat/" + name));
  return HashFiles(names, paths);
}
