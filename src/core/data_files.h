// How a scene describes the files it reads from the data pack: one table per
// scene, read by the game's loader, the pack generator and the pack check.
#pragma once

#include <cstdint>

enum class DataKind : int32_t {
  kTgaColour,  // TGA type 2, 24 bit
  kTgaGrey,    // TGA type 3, 8 bit
  kJpeg,
  kMp3,
};

struct DataFile {
  const char* name;  // pack-relative, '/'-separated, lower case: "level1/static.tga"
  DataKind kind;
  int32_t width = 0;  // 0 where the file has no picture size
  int32_t height = 0;
  bool exact = true;       // the size as it stands; else the least the scene can draw from
  int32_t frameWidth = 0;  // a strip of frames: each frame's size and how many; 0, 0, 1 for one picture
  int32_t frameHeight = 0;
  int32_t frameCount = 1;
  // A sprite strip with one more frame below the drawn ones: its collision mask.
  bool maskFrame = false;
  // With exact false: the width as it stands all the same, only the height a least.
  bool exactWidth = false;
};

// True when a picture of this size satisfies the description.
constexpr bool PictureSizeFits(const DataFile& file, int32_t width, int32_t height) {
  if (file.exact) return width == file.width && height == file.height;
  return (file.exactWidth ? width == file.width : width >= file.width) && height >= file.height;
}
