// Loading images from the data directory, and creating empty ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data_files.h"
#include "core/image.h"

// Reads "DAT\" + the lower-cased name; TGA or JPEG by the name's last three
// characters. A failed read is traced as "FILEREAD ERROR: %s".
void LoadImage(const char* name, Image* image);
// Loads a file of a scene's description the same way, under the game's own
// name for it ("intro\\intro.tga" for "intro/intro.tga"), and tells the user,
// once, when what it holds is not what the description says.
void LoadDataImage(const DataFile& file, Image* image);
// What is wrong with a loaded picture against its description ("" when
// nothing): the pixel kind, then the size ("640 x 480, must be 800 x 600").
std::string DataPictureProblem(const DataFile& file, const Image& image);
// The size alone: "" when it fits, else what it is and must be, with a
// sprite strip's frames.
std::string PictureSizeProblem(const DataFile& file, int32_t width, int32_t height);
// A POSIX file descriptor open for reading, or -1.
int OpenDataFile(const char* name);
// The file a data name stands for: "DAT\" + the lower-cased name inside the
// data directory; a name with a colon or an absolute path stays as it is.
std::string DataFilePath(const char* name);
// 0 success, -1 failure.
int ReadTga(const char* path, long offset, Image* image);
// 1 success, 0 failure.
int ReadJpeg(const char* path, long offset, Image* image);
// Frees the image's pixels, then gives it width * height black 32-bit pixels.
void ImageCreate(Image* image, int32_t width, int32_t height);
// Stores a zero-filled block of size bytes in *where, or none on failure
// (traced as "ALLOC_MEM ERROR [size:%d]").
void AllocZeroed(void** where, size_t size);
// Frees everything the image owns and leaves it empty.
void ImageFree(Image* image);
