// Shared by the gfxlib tests: fixture paths, PNM files made by the fixture
// tools, a scratch directory and a known frame buffer and colour table.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/control_block.h"
#include "gfxlib/colour_table.h"
#include "support/scoped_colour_table.h"

inline std::string FixturePath(const std::string& name) { return std::string(MEZRIN_FIXTURES) + "/gfxlib/" + name; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A binary PPM (P6) or PGM (P5) with maximum 255, as Pillow and ImageMagick write them.
struct Pnm {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> samples;
};

inline Pnm ReadPnm(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  Pnm pnm;
  size_t at = 0;
  auto nextNumber = [&]() {
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t')) ++at;
    int value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') value = value * 10 + (bytes[at++] - '0');
    return value;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return pnm;
  pnm.channels = bytes[1] == '6' ? 3 : 1;
  at = 2;
  pnm.width = nextNumber();
  pnm.height = nextNumber();
  nextNumber();  // maximum value
  ++at;          // the single white space before the samples
  pnm.samples.assign(bytes.begin() + static_cast<long>(std::min(at, bytes.size())), bytes.end());
  return pnm;
}

// The PPM's pixels as 0x00RRGGBB words.
inline std::vector<uint32_t> PnmWords(const Pnm& pnm) {
  std::vector<uint32_t> words;
  for (size_t i = 0; i + 2 < pnm.samples.size(); i += 3)
    words.push_back((uint32_t{pnm.samples[i]} << 16) | (uint32_t{pnm.samples[i + 1]} << 8) | pnm.samples[i + 2]);
  return words;
}

// A directory of its own for each test process, removed with the object.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The frame buffer filled with one word, so untouched pixels are recognisable.
inline void FillScreen(uint32_t word) {
  AllocateFrameBuffers();
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = word;
}

inline uint32_t ScreenAt(int x, int y) { return FrameBuffer[y * kScreenWidth + x]; }

// The pixels that differ from the fill word, as (x, y) pairs in screen order.
inline std::vector<std::pair<int, int>> ChangedPixels(uint32_t fill) {
  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (ScreenAt(x, y) != fill) changed.emplace_back(x, y);
  return changed;
}

// A colour table whose every entry is distinct enough to show which row and
// column a blend read: T[r][c] = (r * 3 + c * 7) mod 256, rows 256.. mirrored.
inline std::vector<uint8_t> TestColourTable() {
  std::vector<uint8_t> table(kColourTableRows * 256);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) table[r * 256 + c] = static_cast<uint8_t>(r * 3 + c * 7);
  for (int k = 0; k < 128; ++k)
    for (int c = 0; c < 256; ++c) table[(256 + k) * 256 + c] = table[(127 - k) * 256 + c];
  return table;
}

inline uint8_t TestTable(int row, int column) { return static_cast<uint8_t>(row * 3 + column * 7); }

// The blend of one channel with weight k for the new colour.
inline uint8_t Blend(int k, uint8_t oldByte, uint8_t newByte) {
  return static_cast<uint8_t>(TestTable(127 - k, oldByte) + TestTable(k, newByte));
}
