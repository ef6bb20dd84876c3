/*
 * Turns a file's description and a finished picture into a TGA below the pack directory. The
 * description picks the pixel kind and the TGA type, the picture is checked against it, and only
 * then is the path prepared and the file written.
 */
#include "pack/pack_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "gfxlib/image_writers.h"

std::string PreparePackFile(const std::string& packDir, const std::string& relative) {
  const std::filesystem::path path = std::filesystem::path(packDir) / relative;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "mezrin-data: cannot create %s: %s\n", path.parent_path().c_str(), error.message().c_str());
    return std::string();
  }
  return path.string();
}

bool WritePackPicture(const std::string& packDir, const DataFile& file, const Image& image) {
  const bool colour = file.kind == DataKind::kTgaColour;
  if (!colour && file.kind != DataKind::kTgaGrey) {
    std::fprintf(stderr, "mezrin-data: %s is not described as a TGA picture\n", file.name);
    return false;
  }
  // Colour needs kImageWords and grey kImageBytes. Testing before PreparePackFile means a rejected
  // picture leaves no new directories behind.
  if (image.format != (colour ? kImageWords : kImageBytes) || !PictureSizeFits(file, image.width, image.height)) {
    std::fprintf(stderr, "mezrin-data: the picture made for %s (%d x %d, %s) is not what the game reads\n", file.name,
                 image.width, image.height, image.format == kImageBytes ? "grey" : "colour");
    return false;
  }
  const std::string path = PreparePackFile(packDir, file.name);
  // PreparePackFile has already printed the reason.
  if (path.empty()) return false;
  if (WriteTga(path, image, colour ? kTgaTrueColour24 : kTgaGrey8)) return true;
  std::fprintf(stderr, "mezrin-data: cannot write %s\n", path.c_str());
  return false;
}
