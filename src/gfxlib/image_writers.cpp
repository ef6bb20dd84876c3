/*
 * Writes images as uncompressed TGA files, and as PNG through libpng to a file or into memory. The
 * PNG routes meet in EncodePngRows, which takes tightly packed rows and passes its output to a
 * callback, AppendToFile or AppendToBytes, with a matching io pointer. Word pixels go through
 * RgbRows first, which drops their top byte; grey images keep their single channel. Failure comes
 * back as false or an empty vector, though a file already opened may be left incomplete.
 */
#include "gfxlib/image_writers.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// The TGA header holds each side in 16 bits, hence the limit of 65535.
bool ValidLayout(const Image& image, TgaLayout layout) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || image.width > 65535 || image.height > 65535)
    return false;
  return layout == kTgaGrey8 ? image.format == kImageBytes : image.format == kImageWords;
}

}  // namespace

bool WriteTga(const std::string& path, const Image& image, TgaLayout layout) {
  if (!ValidLayout(image, layout)) return false;
  // The layout's value is its bits per pixel, so it gives the byte count here and goes unchanged
  // into header[16].
  size_t bytesPerPixel = layout / 8;
  uint8_t header[18] = {};
  header[2] = layout == kTgaGrey8 ? 3 : 2;
  // Sides are stored low byte first: 800 is 0x320, written as 0x20, 0x03.
  header[12] = image.width & 0xFF;
  header[13] = image.width >> 8;
  header[14] = image.height & 0xFF;
  header[15] = image.height >> 8;
  header[16] = static_cast<uint8_t>(layout);
  header[17] = layout == kTgaTrueColour32 ? 8 : 0;  // alpha bits; origin bottom left
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * bytesPerPixel);
  // Rows go out last to first because the header declares a bottom-left origin.
  for (int32_t y = image.height - 1; ok && y >= 0; --y) {
    if (layout == kTgaGrey8) {
      const uint8_t* from = image.pixels + static_cast<size_t>(y) * image.width;
      row.assign(from, from + image.width);
    } else {
      const uint8_t* from = image.pixels + static_cast<size_t>(y) * image.width * 4;
      // On a little-endian machine a word lies in memory as blue, green, red, top byte, which is
      // TGA's own order; a 24-bit layout just leaves out the fourth.
      for (int32_t i = 0; i < image.width; ++i)
        for (size_t b = 0; b < bytesPerPixel; ++b) row[i * bytesPerPixel + b] = from[i * 4 + b];
    }
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  // Closing comes first so that it happens after a failed write too, and its result counts because
  // buffered bytes may only reach the disk now.
  return std::fclose(file) == 0 && ok;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// png_error does not return: it jumps back to the setjmp in EncodePngRows, which cleans up and
// reports false.
void AppendToFile(png_structp png, png_bytep data, png_size_t length) {
  if (std::fwrite(data, 1, length, static_cast<FILE*>(png_get_io_ptr(png))) != length) png_error(png, "write");
}

// Given no flush function, libpng would use its default, which treats the io pointer as a FILE;
// for AppendToBytes it is a vector.
void FlushNothing(png_structp) {}

// rows: height rows of width * channels bytes, top row first; each piece of
// the PNG goes to write with io.
// level: zlib's, -1 its default.
bool EncodePngRows(const std::vector<uint8_t>& rows, int width, int height, bool grey, png_rw_ptr write, void* io,
                   int level = -1) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // An error in any later libpng call resumes here with a nonzero value. The null test comes first
  // because png_jmpbuf needs a valid png, and the destroy call accepts null structures.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, io, write, FlushNothing);
  if (level >= 0) png_set_compression_level(png, level);
  png_set_IHDR(png, info, width, height, 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  size_t stride = static_cast<size_t>(width) * (grey ? 1 : 3);
  for (int y = 0; y < height; ++y) png_write_row(png, rows.data() + y * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngRows(const std::string& path, const std::vector<uint8_t>& rows, int width, int height, bool grey) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = EncodePngRows(rows, width, height, grey, AppendToFile, file);
  return std::fclose(file) == 0 && ok;
}

// Red comes from bits 16 to 23, so 0x00FF8040 becomes the bytes FF, 80, 40 on a machine of either
// byte order.
std::vector<uint8_t> RgbRows(const uint32_t* words, size_t count) {
  std::vector<uint8_t> rows(count * 3);
  for (size_t i = 0; i < count; ++i) {
    rows[3 * i] = static_cast<uint8_t>(words[i] >> 16);
    rows[3 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    rows[3 * i + 2] = static_cast<uint8_t>(words[i]);
  }
  return rows;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* words, int width, int height) {
  if (words == nullptr || width <= 0 || height <= 0) return false;
  return WritePngRows(path, RgbRows(words, static_cast<size_t>(width) * height), width, height, false);
}

// An empty result means failure; bytes gathered before an error are cleared so that no partial PNG
// is returned.
std::vector<uint8_t> EncodePng(const uint32_t* words, int width, int height) {
  std::vector<uint8_t> bytes;
  if (words == nullptr || width <= 0 || height <= 0) return bytes;
  // Fast rather than small: a page asks for it while the game plays.
  if (!EncodePngRows(RgbRows(words, static_cast<size_t>(width) * height), width, height, false, AppendToBytes, &bytes,
                     1))
    bytes.clear();
  return bytes;
}

bool WriteImagePng(const std::string& path, const Image& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return false;
  size_t count = static_cast<size_t>(image.width) * image.height;
  if (image.format == kImageBytes)
    return WritePngRows(path, std::vector<uint8_t>(image.pixels, image.pixels + count), image.width, image.height,
                        true);
  if (image.format != kImageWords) return false;
  return WritePng(path, ImageWords(image), image.width, image.height);
}
