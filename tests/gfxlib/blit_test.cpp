#include "gfxlib/blit.h"

#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "gfx_test_support.h"
#include "gfxlib/image_files.h"

namespace {

// Every source word is distinct, non-zero and below 0x01000000.
uint32_t SourceWord(int x, int y) { return (static_cast<uint32_t>(x + 1) << 12) | static_cast<uint32_t>(y + 1); }

struct TestImage {
  Image image;
  TestImage(int width, int height) {
    ImageCreate(&image, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ImageWords(image)[y * width + x] = SourceWord(x, y);
  }
  ~TestImage() { ImageFree(&image); }
};

using Blitter = void (*)(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t);

void KeyedWithUnusedKey(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t sx, int32_t sy) {
  BlitKeyed(x, y, w, h, image, sx, sy, 0xDEADBEEF);
}

// The three blitters clip alike: on a black screen each leaves exactly the
// expected screen rectangle holding the expected source rectangle.
TEST(Blitters, ClipTheRectangleAgainstImageAndScreen) {
  TestImage wide(40, 30);
  TestImage strip(291, 510);  // three frames of 170 rows
  struct Case {
    const char* what;
    const Image* image;
    int32_t x, y, w, h, sx, sy;
    int32_t screenX, screenY, drawnW, drawnH, fromX, fromY;  // drawnW 0: nothing
  } cases[] = {
      {"whole image", &wide.image, 5, 7, -1, -1, 0, 0, 5, 7, 40, 30, 0, 0},
      {"left of the screen", &wide.image, -10, 0, -1, -1, 0, 0, 0, 0, 30, 30, 10, 0},
      {"above the screen", &wide.image, 3, -12, 20, -1, 4, 0, 3, 0, 20, 18, 4, 12},
      {"beyond the image", &wide.image, 100, 100, 50, 50, 30, 25, 100, 100, 10, 5, 30, 25},
      {"past the right edge", &wide.image, 790, 20, -1, -1, 0, 0, 790, 20, 10, 30, 0, 0},
      {"past the bottom edge", &wide.image, 0, 590, -1, -1, 0, 0, 0, 590, 40, 10, 0, 0},
      {"third frame of a strip", &strip.image, 200, 300, 291, 170, 0, 340, 200, 300, 291, 170, 0, 340},
      {"right of the screen", &wide.image, 800, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"below the screen", &wide.image, 0, 600, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"ends at column 0", &wide.image, -40, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"zero width", &wide.image, 10, 10, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"negative height", &wide.image, 10, 10, 5, -2, 0, 0, 0, 0, 0, 0, 0, 0},
      {"source right of the image", &wide.image, 10, 10, 5, 5, 41, 0, 0, 0, 0, 0, 0, 0},
      {"negative source corner", &wide.image, 10, 10, 5, 5, -3, 0, 0, 0, 0, 0, 0, 0},
      {"far off, no wrap", &wide.image, 2147483600, 0, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (Blitter blit : {&BlitCopy, &BlitAdd, &KeyedWithUnusedKey}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      FillScreen(0);
      blit(c.x, c.y, c.w, c.h, c.image, c.sx, c.sy);
      size_t changed = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          int i = x - c.screenX, j = y - c.screenY;
          bool inside = i >= 0 && i < c.drawnW && j >= 0 && j < c.drawnH;
          uint32_t expected = inside ? SourceWord(c.fromX + i, c.fromY + j) : 0;
          if (ScreenAt(x, y) != expected && ++changed < 3) ADD_FAILURE() << "at " << x << "," << y;
        }
      EXPECT_EQ(changed, 0u);
    }
  }
}

// A record without 32-bit pixels for its whole size (failed load, grey image,
// unsupported file) is never read.
TEST(Blitters, ImagesWithoutWordPixelsDrawNothing) {
  Image empty;
  empty.width = 50;
  empty.height = 50;
  TestImage grey(4, 4);
  grey.image.format = kImageBytes;
  for (const Image* image : {static_cast<const Image*>(&empty), static_cast<const Image*>(&grey.image)}) {
    FillScreen(7);
    BlitCopy(0, 0, -1, -1, image, 0, 0);
    BlitAdd(0, 0, -1, -1, image, 0, 0);
    BlitKeyed(0, 0, -1, -1, image, 0, 0, 0);
    EXPECT_TRUE(ChangedPixels(7).empty());
  }
}

TEST(Blitters, CopyTakesTheTopByteAndKeyedComparesTheWholeWord) {
  TestImage image(4, 1);
  uint32_t* words = ImageWords(image.image);
  words[0] = 0x00000000;
  words[1] = 0x01000000;
  words[2] = 0x00FFFFFF;
  words[3] = 0xFF123456;
  FillScreen(0x00ABCDEF);
  BlitKeyed(0, 0, -1, -1, &image.image, 0, 0, 0);
  EXPECT_EQ(ScreenAt(0, 0), 0x00ABCDEFu);
  EXPECT_EQ(ScreenAt(1, 0), 0x01000000u);
  EXPECT_EQ(ScreenAt(2, 0), 0x00FFFFFFu);
  BlitKeyed(0, 1, -1, -1, &image.image, 0, 0, 0xFFFFFF);
  EXPECT_EQ(ScreenAt(0, 1), 0u);
  EXPECT_EQ(ScreenAt(2, 1), 0x00ABCDEFu);
  BlitCopy(0, 2, -1, -1, &image.image, 0, 0);
  EXPECT_EQ(ScreenAt(3, 2), 0xFF123456u);

  // A row wide enough for whole vectors and a tail, keys scattered through it.
  TestImage row(37, 1);
  for (int i = 0; i < 37; ++i) ImageWords(row.image)[i] = i % 3 == 0 ? 0u : 0x01000000u * (i % 2) + i;
  BlitKeyed(3, 5, -1, -1, &row.image, 0, 0, 0);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(ScreenAt(3 + i, 5), i % 3 == 0 ? 0x00ABCDEFu : ImageWords(row.image)[i]) << i;
}

// Every pair of channel bytes: the screen holds y in blue, x in green and
// 255 - x in red, the source holds x in blue, y in green and 128 in red.
// An odd width also runs the words that do not fill a whole vector.
TEST(Blitters, AddSaturatesEachChannelAndKeepsTheTargetTopByte) {
  for (int width : {256, 253}) {
    SCOPED_TRACE(width);
    TestImage image(width, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x) ImageWords(image.image)[y * width + x] = 0xEE000000u | 128u << 16 | y << 8 | x;
    FillScreen(0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x)
        FrameBuffer[(y + 3) * kScreenWidth + x + 5] = 0x5A000000u | (255 - x) << 16 | x << 8 | y;
    BlitAdd(5, 3, -1, -1, &image.image, 0, 0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t blue = std::min(x + y, 255), green = std::min(y + x, 255), red = std::min(255 - x + 128, 255);
        ASSERT_EQ(ScreenAt(x + 5, y + 3), 0x5A000000u | red << 16 | green << 8 | blue) << x << "," << y;
      }
  }
  // The worked examples: 200 on 100 gives 255, 20 on 30 gives 50.
  TestImage one(1, 1);
  ImageWords(one.image)[0] = 0x0014C814;
  FillScreen(0x771E641E);
  BlitAdd(0, 0, 1, 1, &one.image, 0, 0);
  EXPECT_EQ(ScreenAt(0, 0), 0x7732FF32u);
}

TEST(PutPixel, WritesOnlyOnTheScreen) {
  FillScreen(0);
  for (auto [x, y] : {std::pair{800, 0}, {0, 600}, {-1, 5}, {5, -1}, {-2147483647 - 1, 0}}) PutPixel(x, y, 9);
  EXPECT_TRUE(ChangedPixels(0).empty());
  PutPixel(799, 599, 0xFF000001);
  PutPixel(0, 0, 3);
  EXPECT_EQ(ScreenAt(799, 599), 0xFF000001u);
  EXPECT_EQ(ScreenAt(0, 0), 3u);
  EXPECT_EQ(ChangedPixels(0).size(), 2u);
}

std::set<std::pair<int, int>> ChangedSet() {
  auto changed = ChangedPixels(0);
  return {changed.begin(), changed.end()};
}

TEST(NoisyCircle, FullThresholdDrawsTheMidpointCircle) {
  RgbColour colour{1, 2, 3};
  FillScreen(0);
  SeedRandom(99);
  DrawNoisyCircle(400, 300, 5, 256, &colour);
  // One octant of radius 5 is (0,5) (1,5) (2,5) (3,4); the others mirror it.
  std::set<std::pair<int, int>> expected;
  for (auto [a, b] : {std::pair{0, 5}, {1, 5}, {2, 5}, {3, 4}})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        expected.insert({400 + sx * a, 300 + sy * b});
        expected.insert({400 + sx * b, 300 + sy * a});
      }
  EXPECT_EQ(ChangedSet(), expected);
  EXPECT_EQ(ScreenAt(400, 305), 0x010203u);

  FillScreen(0);
  DrawNoisyCircle(10, 10, 0, 256, &colour);
  EXPECT_EQ(ChangedSet(), (std::set<std::pair<int, int>>{{10, 10}}));
}

// Eight draws always, in octant order; an octant shows when its draw mod 256
// is below the threshold.
TEST(NoisyCircle, EachOctantFollowsItsOwnRandomDraw) {
  RgbColour colour{255, 255, 255};
  for (uint32_t seed : {1u, 12345u, 777u}) {
    SeedRandom(seed);
    bool shown[8];
    for (bool& flag : shown) flag = NextRandom() % 256 < 128;
    uint32_t after = RandomState();
    SeedRandom(seed);
    FillScreen(0);
    DrawNoisyCircle(100, 100, 5, 128, &colour);
    EXPECT_EQ(RandomState(), after);
    // The a = 1 pixel of each octant, in the order f0..f7.
    const std::pair<int, int> probes[8] = {{101, 105}, {99, 105}, {99, 95}, {101, 95},
                                           {105, 101}, {95, 101}, {95, 99}, {105, 99}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ScreenAt(probes[k].first, probes[k].second) != 0, shown[k]) << k;
  }
  for (int threshold : {0, -5}) {
    SeedRandom(5);
    for (int i = 0; i < 8; ++i) NextRandom();
    uint32_t after = RandomState();
    SeedRandom(5);
    FillScreen(0);
    DrawNoisyCircle(100, 100, 20, threshold, &colour);
    EXPECT_TRUE(ChangedPixels(0).empty());
    EXPECT_EQ(RandomState(), after);
  }
  // A negative radius draws nothing but still takes its eight draws.
  SeedRandom(5);
  for (int i = 0; i < 8; ++i) NextRandom();
  uint32_t expected = RandomState();
  SeedRandom(5);
  FillScreen(0);
  DrawNoisyCircle(100, 100, -3, 256, &colour);
  EXPECT_EQ(RandomState(), expected);
  EXPECT_TRUE(ChangedPixels(0).empty());
}

}  // namespace
