#include "core/frame_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/control_block.h"

namespace {

std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = seed;
  for (uint8_t& b : bytes) {
    state = state * 214013u + 2531011u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

constexpr HashKernel kKernels[] = {HashKernel::kPortable, HashKernel::kSse2, HashKernel::kAvx2};

// The vector kernels are only faster: on every size around the stripe and
// block borders, and from a start that is not word-aligned, they give the
// portable kernel's value. A run on a machine without AVX2 must log the same
// hashes as one with it.
TEST(FrameHash, EveryKernelGivesThePortableValue) {
  const size_t sizes[] = {0, 1, 7, 8, 63, 64, 65, 1023, 1024, 1025, 2048 + 64 + 9, 1920000};
  std::vector<uint8_t> bytes = Noise(1920000 + 3, 7);
  for (size_t size : sizes) {
    for (size_t offset : {0, 3}) {
      uint64_t expected = HashBytesUsing(HashKernel::kPortable, bytes.data() + offset, size, 5);
      for (HashKernel kernel : kKernels) {
        if (!HashKernelAvailable(kernel)) continue;
        EXPECT_EQ(HashBytesUsing(kernel, bytes.data() + offset, size, 5), expected)
            << "size " << size << " offset " << offset << " kernel " << static_cast<int>(kernel);
      }
      EXPECT_EQ(HashBytes(bytes.data() + offset, size, 5), expected) << "size " << size;
    }
  }
}

// Frames that differ anywhere must log different hashes: one bit in any of the
// eight lanes, at the first and last pixel, inside the tail; two pixels swapped;
// the same bytes shifted by one pixel.
TEST(FrameHash, AnyChangeOfTheFrameChangesTheHash) {
  ASSERT_TRUE(AllocateFrameBuffers());
  std::vector<uint8_t> noise = Noise(kScreenPixels * 4, 11);
  std::memcpy(FrameBuffer, noise.data(), noise.size());
  const uint64_t original = HashFrameBuffer();
  const size_t bits[] = {
      0, 63, 64 * 8 - 1, 8 * 8 * 3 + 40, 1024 * 8 * 5 + 7, noise.size() * 8 / 2, noise.size() * 8 - 1};
  for (size_t bit : bits) {
    uint8_t* byte = reinterpret_cast<uint8_t*>(FrameBuffer) + bit / 8;
    *byte ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_NE(HashFrameBuffer(), original) << "bit " << bit;
    *byte ^= static_cast<uint8_t>(1u << (bit % 8));
  }
  ASSERT_EQ(HashFrameBuffer(), original);
  std::swap(FrameBuffer[10], FrameBuffer[11]);
  EXPECT_NE(HashFrameBuffer(), original) << "two neighbouring pixels swapped";
  std::swap(FrameBuffer[10], FrameBuffer[11]);
  std::swap(FrameBuffer[5], FrameBuffer[kScreenPixels - 5]);
  EXPECT_NE(HashFrameBuffer(), original) << "two distant pixels swapped";
  std::swap(FrameBuffer[5], FrameBuffer[kScreenPixels - 5]);
  std::memmove(FrameBuffer + 1, FrameBuffer, (kScreenPixels - 1) * 4);
  EXPECT_NE(HashFrameBuffer(), original) << "frame shifted by one pixel";

  // Black frames and frames of one colour are common: they must differ from each other too.
  std::memset(FrameBuffer, 0, kScreenPixels * 4);
  uint64_t black = HashFrameBuffer();
  for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = 0x00FFFFFF;
  EXPECT_NE(HashFrameBuffer(), black);
  EXPECT_NE(HashBytes(nullptr, 0, 0), HashBytes(nullptr, 0, 1)) << "the seed counts";
}

// Committed state logs carry these values: a change of the hash function makes
// every recorded demo fail, so it must show here first.
TEST(FrameHash, ValuesOfRecordedLogsStayTheSame) {
  std::vector<uint8_t> frame = Noise(1920000, 1);
  EXPECT_EQ(HashBytes(frame.data(), frame.size()), 0x0af54b1f4477ddcdull);
  EXPECT_EQ(HashBytes("mezrin", 6), 0x7c0bc75352e6ee83ull);
}

}  // namespace
