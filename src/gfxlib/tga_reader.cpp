// TGA files of types 1 (colour-mapped), 2 (true colour) and 3 (grey), without
// run-length compression. The header is checked before anything is allocated:
// a file that lies about its size or layout is refused, never half-read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gfxlib/image_files.h"

namespace {

constexpr int32_t kMaxTgaSide = 16384;
constexpr int kPaletteEntries = 256;

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t, FreeDeleter>;

struct TgaHeader {
  uint8_t idLength;
  uint8_t mapType;
  uint8_t imageType;
  int32_t mapFirst;
  int32_t mapLength;
  uint8_t mapEntryBits;
  int32_t width;
  int32_t height;
  uint8_t depth;
  bool topRowFirst;
};

int32_t Word16(const uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }

bool ReadHeader(FILE* file, TgaHeader* header) {
  uint8_t raw[18];
  if (std::fread(raw, 1, sizeof raw, file) != sizeof raw) return false;
  header->idLength = raw[0];
  header->mapType = raw[1];
  header->imageType = raw[2];
  header->mapFirst = Word16(raw + 3);
  header->mapLength = Word16(raw + 5);
  header->mapEntryBits = raw[7];
  header->width = Word16(raw + 12);
  header->height = Word16(raw + 14);
  header->depth = raw[16];
  header->topRowFirst = (raw[17] & 0x20) != 0;
  return true;
}

Block Allocate(size_t size) {
  void* block = nullptr;
  AllocZeroed(&block, size);
  return Block(static_cast<uint8_t*>(block));
}

bool ReadExactly(FILE* file, uint8_t* into, size_t size) { return std::fread(into, 1, size, file) == size; }

bool Skip(FILE* file, long bytes) { return bytes == 0 || std::fseek(file, bytes, SEEK_CUR) == 0; }

// Image rows run from the top; the file's run from the bottom unless its origin bit says otherwise.
int32_t ImageRow(const TgaHeader& header, int32_t fileRow) {
  return header.topRowFirst ? fileRow : header.height - 1 - fileRow;
}

// Rows are read a batch at a time and widened at once, so the file's bytes
// pass through memory once instead of being kept whole beside the picture.
bool ReadTrueColour(FILE* file, const TgaHeader& header, Image* image) {
  if (header.depth != 24 && header.depth != 32) return false;
  const size_t bytesPerPixel = header.depth / 8;
  const size_t rowBytes = static_cast<size_t>(header.width) * bytesPerPixel;
  const size_t count = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
  constexpr size_t kBatchBytes = 256 * 1024;
  const int32_t rowsPerBatch = static_cast<int32_t>(std::max<size_t>(1, kBatchBytes / rowBytes));
  Block pixels = Allocate(count * 4);
  Block raw = Allocate(static_cast<size_t>(std::min(rowsPerBatch, header.height)) * rowBytes);
  if (!pixels || !raw) return false;
  for (int32_t first = 0; first < header.height; first += rowsPerBatch) {
    const int32_t rows = std::min(rowsPerBatch, header.height - first);
    if (!ReadExactly(file, raw.get(), static_cast<size_t>(rows) * rowBytes)) return false;
    for (int32_t r = 0; r < rows; ++r) {
      const uint8_t* from = raw.get() + static_cast<size_t>(r) * rowBytes;
      uint8_t* to = pixels.get() + static_cast<size_t>(ImageRow(header, first + r)) * header.width * 4;
      for (int32_t i = 0; i < header.width; ++i, from += bytesPerPixel, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0;
      }
    }
  }
  image->format = kImageWords;
  image->pixels = pixels.release();
  return true;
}

bool ReadByteRows(FILE* file, const TgaHeader& header, uint8_t* pixels) {
  for (int32_t r = 0; r < header.height; ++r) {
    uint8_t* to = pixels + static_cast<size_t>(ImageRow(header, r)) * header.width;
    if (!ReadExactly(file, to, static_cast<size_t>(header.width))) return false;
  }
  return true;
}

bool ReadGrey(FILE* file, const TgaHeader& header, Image* image) {
  if (header.depth != 8) return false;
  Block pixels = Allocate(static_cast<size_t>(header.width) * header.height);
  if (!pixels || !ReadByteRows(file, header, pixels.get())) return false;
  image->format = kImageBytes;
  image->pixels = pixels.release();
  return true;
}

// Both palettes are stored reversed and the pixels inverted, so stored value
// s = 255 - index finds the file's colour at entry s of either palette.
bool ReadColourMapped(FILE* file, const TgaHeader& header, Image* image) {
  if (header.depth != 8 || header.mapType != 1 || header.mapEntryBits != 24 || header.mapFirst != 0 ||
      header.mapLength < kPaletteEntries)
    return false;
  size_t mapBytes = static_cast<size_t>(header.mapLength) * 3;
  size_t count = static_cast<size_t>(header.width) * header.height;
  Block pixels = Allocate(count);
  Block planar = Allocate(768);
  Block packed = Allocate(768);
  Block map = Allocate(mapBytes);
  if (!pixels || !planar || !packed || !map || !ReadExactly(file, map.get(), mapBytes)) return false;
  for (int k = 0; k < kPaletteEntries; ++k) {
    uint8_t blue = map.get()[3 * k], green = map.get()[3 * k + 1], red = map.get()[3 * k + 2];
    planar.get()[255 - k] = blue;
    planar.get()[511 - k] = green;
    planar.get()[767 - k] = red;
    packed.get()[3 * (255 - k)] = red;
    packed.get()[3 * (255 - k) + 1] = green;
    packed.get()[3 * (255 - k) + 2] = blue;
  }
  if (!ReadByteRows(file, header, pixels.get())) return false;
  for (size_t i = 0; i < count; ++i) pixels.get()[i] ^= 0xFF;
  image->format = kImageBytes;
  image->pixels = pixels.release();
  image->planarPalette = planar.release();
  image->packedPalette = packed.release();
  return true;
}

bool DecodeTga(FILE* file, Image* image) {
  TgaHeader header;
  if (!ReadHeader(file, &header)) return false;
  if (header.width <= 0 || header.height <= 0 || header.width > kMaxTgaSide || header.height > kMaxTgaSide) return false;
  image->width = header.width;
  image->height = header.height;
  // Other types (run-length files among them) have no reader here: the record
  // takes their size and no pixels.
  if (header.imageType != 1 && header.imageType != 2 && header.imageType != 3) return true;
  if (!Skip(file, header.idLength)) return false;
  if (header.imageType == 1) return ReadColourMapped(file, header, image);
  if (header.mapType == 1 && !Skip(file, static_cast<long>(header.mapLength) * ((header.mapEntryBits + 7) / 8)))
    return false;
  return header.imageType == 2 ? ReadTrueColour(file, header, image) : ReadGrey(file, header, image);
}

}  // namespace

int ReadTga(const char* path, long offset, Image* image) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  Image decoded;
  bool ok = std::fseek(file, offset, SEEK_SET) == 0 && DecodeTga(file, &decoded);
  std::fclose(file);
  if (!ok) {
    ImageFree(&decoded);
    return -1;
  }
  // The record is filled in place; a grey or true-colour file leaves its
  // palettes alone, a type without a reader its format, and neither keeps
  // pixels of another size.
  if (decoded.pixels != nullptr) image->format = decoded.format;
  image->width = decoded.width;
  image->height = decoded.height;
  image->pixels = decoded.pixels;
  if (decoded.planarPalette != nullptr) {
    image->planarPalette = decoded.planarPalette;
    image->packedPalette = decoded.packedPalette;
  }
  return 0;
}
