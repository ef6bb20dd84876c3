// BuildSounds: every sound of the table, rendered and encoded. The sounds are
// independent, so they are made side by side to keep the build quick.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "pack/pack_parts.h"
#include "pack/pack_writer.h"
#include "sound/mp3_writer.h"
#include "sound/pack_sound_table.h"

bool BuildSounds(const std::string& packDir) {
  std::vector<std::string> paths(kPackSoundCount);
  for (int i = 0; i < kPackSoundCount; ++i) {
    paths[i] = PreparePackFile(packDir, PackSoundFile(PackSoundTable()[i]));
    if (paths[i].empty()) return false;
  }
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  auto worker = [&] {
    for (int i = next++; i < kPackSoundCount; i = next++) {
      const PackSound& sound = PackSoundTable()[i];
      if (!WriteMp3(paths[i], RenderPackSound(sound), sound.looping)) {
        std::fprintf(stderr, "mezrin-data: cannot write %s\n", paths[i].c_str());
        ok = false;
      }
    }
  };
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < workers; ++k) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return ok;
}
