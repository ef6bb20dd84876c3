#include <cctype>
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

void LoadDataImage(const DataFile& file, Image* image) {
  std::string name = file.name;
  for (char& c : name)
    if (c == '/') c = '\\';
  LoadImage(name.c_str(), image);
}
