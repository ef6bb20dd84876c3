#include "gfxlib/alpha_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/render_threads.h"
#include "core/wide_vectors.h"
#include "gfx_test_support.h"
#include "support/test_picture.h"

namespace {

class AlphaImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitRowOffsets();
    FillScreen(0);
  }
  void TearDown() override { UseWideVectors(wideAtStart_); }
  ScopedColourTable table_{BlendTable()};
  bool wideAtStart_ = WideVectorsInUse();
};

TEST_F(AlphaImagesTest, MergeAlphaOnlyWithAOneBytePictureOfTheSameSizeAndLeavesAnyOtherOpaque) {
  TestPicture picture = TestPicture::Words(4, 2, 0x00112233);
  struct Case {
    const char* what;
    TestPicture alpha;
    bool merged;
  } cases[] = {
      {"fits", TestPicture::Bytes(4, 2, 0x80), true},         {"smaller", TestPicture::Bytes(4, 1, 0x80), false},
      {"other shape", TestPicture::Bytes(2, 4, 0x80), false}, {"word pixels", TestPicture::Words(4, 2, 0x80), false},
      {"missing", TestPicture::Bytes(0, 0, 0), false},
  };
  for (Case& c : cases) {
    picture.words.assign(8, 0x00112233);
    MergeAlpha(&picture.image, &c.alpha.image);
    EXPECT_EQ(picture.words[7], c.merged ? 0x80112233u : 0xFF112233u) << c.what;
    EXPECT_EQ(picture.words[0], c.merged ? 0x80112233u : 0xFF112233u) << c.what;
  }
  // A picture that failed to load takes no alpha and is not written.
  TestPicture alpha = TestPicture::Bytes(4, 2, 0x80);
  Image empty;
  MergeAlpha(&empty, &alpha.image);
  EXPECT_EQ(empty.pixels, nullptr);
}

TEST_F(AlphaImagesTest, TurnedPicturesAreDrawnOnlyFromWordPixels) {
  TestPicture bytes = TestPicture::Bytes(16, 16, 0xFF);
  DrawRotatedImage(400, 300, 1.0f, 0.3f, &bytes.image);
  EXPECT_TRUE(ChangedPixels(0).empty());
  TestPicture opaque = TestPicture::Words(16, 16, 0xFE204080u);
  DrawRotatedImage(400, 300, 1.0f, 0.0f, &opaque.image);
  EXPECT_NE(ScreenAt(400, 300), 0u);
  EXPECT_EQ(ScreenAt(420, 300), 0u);
  // A negative scale shows it turned by half a turn, the same size.
  FillScreen(0);
  DrawRotatedImage(400, 300, -2.0f, 0.0f, &opaque.image);
  EXPECT_NE(ScreenAt(385, 300), 0u);
  EXPECT_EQ(ScreenAt(400, 335), 0u);
}

// Turned pictures drawn with the rounded table's arithmetic (in SSE2 and, where
// the processor has it, AVX2), and in bands on several render threads, give the bytes of the table's rows on one
// thread, at every weight, size and clipping: unmagnified, magnified past the screen (the fly-in's gate), mirrored, and
// cut at the screen's edges.
TEST_F(AlphaImagesTest, TurnedPicturesGiveTheSameBytesWithTheRoundedTablesArithmeticAndOnAnyThreadCount) {
  TestPicture picture = TestPicture::Words(37, 23, 0);
  for (size_t n = 0; n < picture.words.size(); ++n) {
    uint32_t weight = (n % 5 == 0) ? 0 : (n % 7 == 0) ? 0xFE : static_cast<uint32_t>(n * 97 % 256);
    picture.words[n] = (weight << 24) | (static_cast<uint32_t>(n * 2654435761u) & 0xFFFFFF);
  }
  std::vector<uint8_t> copy(table_.begin(), table_.end());  // the same rows, not known to be rounded
  std::vector<uint32_t> start(kScreenPixels), want(kScreenPixels);
  for (int n = 0; n < kScreenPixels; ++n) start[n] = static_cast<uint32_t>(n) * 2246822519u;
  struct Case {
    int x, y;
    float scale, angle;
  } cases[] = {{400, 300, 1.0f, 0.0f}, {400, 300, 12.5f, 1.1f}, {400, 300, 30.0f, -2.6f}, {5, 590, 3.0f, -0.7f},
               {790, 10, -2.0f, 2.0f}, {400, 300, 6.0f, 0.0f},  {300, 200, 7.3f, 1.5708f}};
  for (const Case& c : cases) {
    ColourTable = copy.data();
    ASSERT_FALSE(ColourTableIsRounded());
    std::copy(start.begin(), start.end(), FrameBuffer);
    DrawRotatedImage(c.x, c.y, c.scale, c.angle, &picture.image);
    std::copy(FrameBuffer, FrameBuffer + kScreenPixels, want.begin());
    for (bool rounded : {false, true}) {
      ColourTable = rounded ? &table_[0] : copy.data();
      if (rounded) CheckColourTableRounding();
      ASSERT_EQ(ColourTableIsRounded(), rounded);
      for (bool wide : {false, true}) {
        if (UseWideVectors(wide) != wide) continue;  // no AVX2 here
        for (int32_t threads : {1, 2, 4}) {
          ASSERT_EQ(StartRenderThreads(threads), threads);
          std::copy(start.begin(), start.end(), FrameBuffer);
          DrawRotatedImage(c.x, c.y, c.scale, c.angle, &picture.image);
          EXPECT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer))
              << c.scale << " turned " << c.angle << " at " << c.x << "," << c.y << (rounded ? ", rounded" : ", rows")
              << (wide ? ", AVX2" : ", SSE2") << ", " << threads << " threads";
        }
        StopRenderThreads();
      }
    }
  }
}

// Copies drawn together, a few rows at a time, give the bytes of the same
// copies drawn one after the other: where they overlap each pixel is still
// blended in the order given, magnified or not, past a group of copies
// drawn together, and in bands on several threads.
TEST_F(AlphaImagesTest, CopiesDrawnTogetherGiveTheBytesOfDrawingThemOneByOne) {
  TestPicture picture = TestPicture::Words(29, 17, 0);
  for (size_t n = 0; n < picture.words.size(); ++n) {
    uint32_t weight = (n % 6 == 0) ? 0 : (n % 11 == 0) ? 0xFE : static_cast<uint32_t>(n * 89 % 256);
    picture.words[n] = (weight << 24) | (static_cast<uint32_t>(n * 2654435761u) & 0xFFFFFF);
  }
  CheckColourTableRounding();
  std::vector<uint32_t> start(kScreenPixels), want(kScreenPixels);
  for (int n = 0; n < kScreenPixels; ++n) start[n] = static_cast<uint32_t>(n) * 2246822519u;
  struct Case {
    const char* what;
    std::vector<PicturePlace> copies;
  } cases[] = {
      {"the open gate's two", {{400, 300, 5.8f, -0.4f}, {400, 300, 3.4f, -1.2f}}},
      {"magnified and not", {{390, 310, 1.0f, 0.3f}, {400, 300, 2.5f, -2.9f}, {410, 290, 1.5f, 0.0f}}},
      {"past the screen's edges", {{5, 590, 30.0f, 0.7f}, {795, 5, 12.0f, -0.2f}}},
      {"more than a group",
       {{400, 300, 9.0f, 0.1f},
        {380, 320, 8.0f, 0.9f},
        {420, 280, 7.0f, 1.7f},
        {400, 300, 6.0f, 2.5f},
        {400, 300, 5.0f, -2.9f},
        {400, 300, 1.0f, -2.1f}}},
  };
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      if (UseWideVectors(wide) != wide) continue;  // no AVX2 here
      StopRenderThreads();
      std::copy(start.begin(), start.end(), FrameBuffer);
      for (const PicturePlace& at : c.copies) DrawRotatedImage(at.x, at.y, at.scale, at.angle, &picture.image);
      std::copy(FrameBuffer, FrameBuffer + kScreenPixels, want.begin());
      for (int32_t threads : {1, 4}) {
        ASSERT_EQ(StartRenderThreads(threads), threads);
        std::copy(start.begin(), start.end(), FrameBuffer);
        DrawRotatedCopies(&picture.image, c.copies.data(), static_cast<int>(c.copies.size()));
        EXPECT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer))
            << c.what << (wide ? ", AVX2" : ", SSE2") << ", " << threads << " threads";
      }
      StopRenderThreads();
    }
  }
}

}  // namespace
