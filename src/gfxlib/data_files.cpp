#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/data_path.h"
#include "core/file_system.h"
#include "core/trace.h"
#include "gfxlib/image_files.h"

namespace {

std::string LowerCase(const char* name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(const std::string& text, const char* ending) {
  size_t n = std::strlen(ending);
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

}  // namespace

std::string DataFilePath(const char* name) {
  if (std::strchr(name, ':') != nullptr || name[0] == '/') return name;
  return MapDataPath("DAT\\" + LowerCase(name));
}

int OpenDataFile(const char* name) { return OpenForReading(DataFilePath(name)); }

void LoadImage(const char* name, Image* image) {
  std::string lower = LowerCase(name);
  std::string path = DataFilePath(name);
  bool failed;
  if (EndsWith(lower, "tga"))
    failed = ReadTga(path.c_str(), 0, image) != 0;
  else if (EndsWith(lower, "jpg") || EndsWith(lower, "peg"))
    failed = ReadJpeg(path.c_str(), 0, image) != 1;
  else
    return;
  if (failed) {
    TraceLog("FILEREAD ERROR: %s", name);
    WarnUnreadableDataFile(path);
  } else if (image->pixels == nullptr && EndsWith(lower, "tga")) {
    // Read as its size alone, like the run-length types the game never had a reader for.
    WarnBadDataFile(path, "a TGA type the game does not read (such as run-length); the picture stays empty");
  }
}

std::string PictureSizeProblem(const DataFile& file, int32_t width, int32_t height) {
  if (PictureSizeFits(file, width, height)) return "";
  char text[192];
  const int w = file.width, h = file.height;
  int n = file.exact ? std::snprintf(text, sizeof text, "%d x %d, must be %d x %d", width, height, w, h)
          : file.exactWidth
              ? std::snprintf(text, sizeof text, "%d x %d, must be %d wide with at least %d rows", width, height, w, h)
              : std::snprintf(text, sizeof text, "%d x %d, must be at least %d x %d", width, height, w, h);
  // A sprite strip's size tells how many frames it holds and whether a mask follows.
  if (file.frameWidth != 0 && n > 0 && static_cast<size_t>(n) < sizeof text)
    std::snprintf(text + n, sizeof text - n, " (%d frame%s of %d x %d%s)", file.frameCount,
                  file.frameCount == 1 ? "" : "s", file.frameWidth, file.frameHeight,
                  file.maskFrame ? " and a mask frame" : "");
  return text;
}

std::string DataPictureProblem(const DataFile& file, const Image& image) {
  if (image.pixels == nullptr) return "";
  const bool mapped = image.planarPalette != nullptr;
  // Drawers take only the pixel kind they were made for, so a picture of the
  // other kind is never read past its end, it just does not show.
  if (file.kind == DataKind::kTgaColour && image.format != kImageWords)
    return std::string(mapped ? "a colour-mapped TGA (type 1)" : "a grey TGA (type 3)") +
           ", the game draws only 24-bit colour (type 2) here: the picture stays black";
  if (file.kind == DataKind::kTgaGrey && image.format != kImageBytes)
    return "a colour TGA (type 2), the game reads only 8-bit grey (type 3) here: the picture goes unused";
  if (file.kind == DataKind::kTgaGrey && mapped)
    return "a colour-mapped TGA (type 1), the game reads 8-bit grey (type 3) here: its palette indices are taken as "
           "grey levels";
  return PictureSizeProblem(file, image.width, image.height);
}

void LoadDataImage(const DataFile& file, Image* image) {
  std::string name = file.name;
  for (char& c : name)
    if (c == '/') c = '\\';
  LoadImage(name.c_str(), image);
  // A picture of another size still shows as far as it goes; the user hears which, once.
  const std::string problem = DataPictureProblem(file, *image);
  if (problem.empty()) return;
  TraceLog("LoadDataImage: %s is %s", file.name, problem.c_str());
  WarnBadDataFile(DataFilePath(name.c_str()), problem);
}
