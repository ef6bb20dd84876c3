// A clean intro for each test: zeroed buffers, no pictures, a colour table of
// the test's own and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "core/random.h"
#include "gfxlib/colour_table.h"
#include "scenes/intro/intro_state.h"
#include "support/scoped_colour_table.h"
#include "support/test_picture.h"

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// How many NextRandom values were drawn between two generator states (up to `limit`), or -1.
inline int DrawsBetween(uint32_t before, uint32_t after, int limit = 64) {
  uint32_t state = before;
  for (int n = 0; n <= limit; ++n) {
    if (state == after) return n;
    state = state * 214013u + 2531011u;
  }
  return -1;
}

// The k-th value (1 = the next) NextRandom will give from the generator state.
inline int DrawAhead(uint32_t state, int k) {
  int value = 0;
  for (int n = 0; n < k; ++n) {
    state = state * 214013u + 2531011u;
    value = static_cast<int>((state >> 16) & 0x7FFF);
  }
  return value;
}

class IntroTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffers());
    std::memset(FrameBuffer, 0, kScreenPixels * sizeof(uint32_t));
    std::memset(SnapshotBuffer, 0, kScreenPixels * sizeof(uint32_t));
    IntroResetScene();
    FrameClock = 0;
    Control = ControlBlock{};
    SeedRandom(12345);
  }
  void TearDown() override { IntroResetScene(); }

  uint32_t& Pixel(int x, int y) { return FrameBuffer[y * kScreenWidth + x]; }
  void FillFrame(uint32_t word) {
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = word;
  }
  // A frame whose every pixel differs from its neighbours.
  void PatternFrame() {
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = (static_cast<uint32_t>(i) * 2654435761u) & 0xFFFFFF;
  }

  ScopedColourTable table_{BlendTable()};
};
