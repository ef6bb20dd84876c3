// mezrin-data: builds, checks and shows the game's data pack.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfxlib/image_files.h"
#include "gfxlib/image_writers.h"
#include "pack_check.h"
#include "level2_sky_preview.h"
#include "pack_build.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mezrin-data build DIR      write the default data pack into DIR\n"
               "       mezrin-data check DIR      check the pack in DIR (one line per file)\n"
               "       mezrin-data show FILE OUT  load an image as the game does, write it as PNG\n"
               "       mezrin-data preview-sky DIR OUT [FRAMES [PLAYERX PLAYERY]]\n"
               "                                  level 2's sky from the pack in DIR as the game\n"
               "                                  shows it, frames FRAMES - 1 and FRAMES side by side\n");
  return 2;
}

int Build(const std::string& dir) {
  if (!BuildPack(dir)) {
    std::fprintf(stderr, "mezrin-data: the pack in %s is incomplete\n", dir.c_str());
    return 1;
  }
  return 0;
}

int Check(const std::string& dir) {
  std::vector<CheckResult> results;
  const bool ok = CheckPack(dir, &results);
  int failed = 0;
  for (const CheckResult& r : results) {
    std::printf("%-4s %-30s %s\n", r.ok ? "ok" : "FAIL", r.file.c_str(), r.detail.c_str());
    if (!r.ok) ++failed;
  }
  std::printf("%zu files, %d wrong\n", results.size(), failed);
  return ok ? 0 : 1;
}

int Show(const std::string& file, const std::string& out) {
  // An absolute name is read as it is, through the same readers the game uses.
  std::error_code error;
  const std::string path = std::filesystem::absolute(file, error).string();
  Image image;
  LoadImage(path.c_str(), &image);
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    std::fprintf(stderr, "mezrin-data: cannot load %s as an image\n", file.c_str());
    ImageFree(&image);
    return 1;
  }
  const bool written = WriteImagePng(out, image);
  std::printf("%s: %d x %d, %s\n", file.c_str(), image.width, image.height,
              image.format == 1 ? "one byte per pixel" : "32-bit");
  ImageFree(&image);
  if (!written) {
    std::fprintf(stderr, "mezrin-data: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int PreviewSkyCommand(int argc, char** argv) {
  SkyPreview preview;
  if (argc >= 5) preview.frames = std::atoi(argv[4]);
  if (argc >= 7) {
    preview.playerX = static_cast<float>(std::atof(argv[5]));
    preview.playerY = static_cast<float>(std::atof(argv[6]));
  }
  if (preview.frames < 1 || argc == 6 || argc > 7) return Usage();
  return PreviewSky(argv[2], preview, argv[3]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "build") == 0) return Build(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "show") == 0) return Show(argv[2], argv[3]);
  if (argc >= 4 && std::strcmp(argv[1], "preview-sky") == 0) return PreviewSkyCommand(argc, argv);
  return Usage();
}
