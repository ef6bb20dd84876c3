// A picture the test owns; the Image only points into it, so it may be
// moved but not copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/image.h"

struct TestPicture {
  std::vector<uint32_t> words;
  std::vector<uint8_t> bytes;
  Image image;

  TestPicture() = default;
  TestPicture(TestPicture&&) = default;
  TestPicture& operator=(TestPicture&&) = default;
  TestPicture(const TestPicture&) = delete;
  TestPicture& operator=(const TestPicture&) = delete;

  static TestPicture Words(int width, int height, uint32_t fill) {
    TestPicture p;
    p.words.assign(static_cast<size_t>(width) * height, fill);
    p.image = Image{kImageWords, width, height, reinterpret_cast<uint8_t*>(p.words.data()), nullptr, nullptr};
    return p;
  }
  static TestPicture Bytes(int width, int height, uint8_t fill) {
    TestPicture p;
    p.bytes.assign(static_cast<size_t>(width) * height, fill);
    p.image = Image{kImageBytes, width, height, p.bytes.data(), nullptr, nullptr};
    return p;
  }
};
