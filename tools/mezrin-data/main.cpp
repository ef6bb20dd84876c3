// mezrin-data: builds, checks and shows the game's data pack.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gfxlib/image_files.h"
#include "gfxlib/image_writers.h"
#include "pack/pack_build.h"
#include "pack/pack_check.h"
#include "paint/level1_map.h"
#include "paint/level2_sky_preview.h"

namespace {

constexpr const char* kUsage =
    "usage: mezrin-data build DIR [--depfile FILE TARGET]\n"
    "                                  write the default data pack into DIR; the depfile names\n"
    "                                  every file written as a prerequisite of TARGET\n"
    "       mezrin-data check DIR      check the pack in DIR (one line per file)\n"
    "       mezrin-data show FILE OUT  load an image as the game does, write it as PNG\n"
    "       mezrin-data preview-sky DIR OUT [FRAMES [PLAYERX PLAYERY]]\n"
    "                                  level 2's sky from the pack in DIR as the game\n"
    "                                  shows it, frames FRAMES - 1 and FRAMES side by side\n"
    "       mezrin-data map OUT        level 1 at half size with its route, as PNG\n"
    "       mezrin-data --help         this text\n";

// Status 2 marks a wrong command line, apart from the 1 that stands for work that failed.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// A make-style rule: the build tool makes the pack again when any of its
// files is deleted or changed, not only when the generator is.
bool WriteDepfile(const std::string& dir, const std::string& depfile, const std::string& target) {
  auto escaped = [](const std::string& path) {
    std::string text;
    for (char c : path) {
      if (c == ' ' || c == '#' || c == '\\') text += '\\';
      if (c == '$') text += '$';
      text += c;
    }
    return text;
  };
  std::error_code error;
  std::vector<std::string> files;
  // The walk takes error codes in place of exceptions when it opens or advances; an error ends the
  // loop and stays in error for the test below.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) files.push_back(std::filesystem::absolute(it->path()).string());
  // Directory order is unspecified; sorting gives the same pack the same depfile each time.
  std::sort(files.begin(), files.end());
  // After a failed walk the depfile is not opened, so an existing one is not replaced by a partial
  // list.
  FILE* out = error ? nullptr : std::fopen(depfile.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "mezrin-data: cannot write %s\n", depfile.c_str());
    return false;
  }
  std::fprintf(out, "%s:", escaped(target).c_str());
  for (const std::string& file : files) std::fprintf(out, " \\\n  %s", escaped(file).c_str());
  std::fputc('\n', out);
  // Buffered text may reach the disk only at the close, so a full disk can show up here first.
  return std::fclose(out) == 0;
}

int Build(const std::string& dir) {
  // Said once here, rather than by every file that could not go into it.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // The second test catches a name held by something other than a folder; if no error code came
  // with it, the message uses not_a_directory.
  if (error || !std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "mezrin-data: cannot make the folder %s: %s\n", dir.c_str(),
                 (error ? error : std::make_error_code(std::errc::not_a_directory)).message().c_str());
    return 1;
  }
  if (!BuildPack(dir)) {
    std::fprintf(stderr, "mezrin-data: the pack in %s is incomplete\n", dir.c_str());
    return 1;
  }
  return 0;
}

int Check(const std::string& dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    std::fprintf(stderr, "mezrin-data: %s is not a folder (make a pack there with: mezrin-data build %s)\n",
                 dir.c_str(), dir.c_str());
    return 1;
  }
  std::vector<CheckResult> results;
  // CheckPack returns true just when every result is ok, so the exit status agrees with the count
  // of failures printed below.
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
  // Success is judged by what the image holds after the call. It is freed on this path too, in
  // case pixels were allocated before the size was found unusable.
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    std::fprintf(stderr, "mezrin-data: cannot load %s as an image\n", file.c_str());
    ImageFree(&image);
    return 1;
  }
  // The outcome is kept, not acted on at once, so that the image is described and freed whether or
  // not the PNG could be written.
  const bool written = WriteImagePng(out, image);
  std::printf("%s: %d x %d, %s\n", file.c_str(), image.width, image.height,
              image.format == kImageBytes ? "one byte per pixel" : "32-bit");
  ImageFree(&image);
  if (!written) {
    std::fprintf(stderr, "mezrin-data: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

// argv[2] is DIR and argv[3] OUT; FRAMES, PLAYERX and PLAYERY follow at 4, 5 and 6. Values not
// given keep the defaults of SkyPreview.
int PreviewSkyCommand(int argc, char** argv) {
  SkyPreview preview;
  if (argc >= 5) preview.frames = std::atoi(argv[4]);
  if (argc >= 7) {
    preview.playerX = static_cast<float>(std::atof(argv[5]));
    preview.playerY = static_cast<float>(std::atof(argv[6]));
  }
  // atoi gives 0 for text that is no number, so "abc" as FRAMES is refused here as well. Six
  // arguments mean a PLAYERX without its PLAYERY.
  if (preview.frames < 1 || argc == 6 || argc > 7) return Usage();
  return PreviewSky(argv[2], preview, argv[3]) ? 0 : 1;
}

}  // namespace

// A command runs when both its name and its argument count match; whatever falls through, such as
// "check" without a folder, gets the usage text.
int main(int argc, char** argv) {
  if (argc == 2 &&
      (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "build") == 0) return Build(argv[2]);
  if (argc == 6 && std::strcmp(argv[1], "build") == 0 && std::strcmp(argv[3], "--depfile") == 0) {
    const int result = Build(argv[2]);
    // The depfile is written after a good build alone. A failed build returns its own status, and
    // a good build whose depfile fails returns 1.
    return result != 0 || WriteDepfile(argv[2], argv[4], argv[5]) ? result : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "show") == 0) return Show(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "map") == 0) return WriteLevel1Map(argv[2]) ? 0 : 1;
  // Takes four or more because the trailing arguments are optional; PreviewSkyCommand refuses the
  // counts that do not fit.
  if (argc >= 4 && std::strcmp(argv[1], "preview-sky") == 0) return PreviewSkyCommand(argc, argv);
  return Usage();
}
