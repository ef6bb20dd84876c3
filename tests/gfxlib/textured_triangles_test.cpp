#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/wide_vectors.h"
#include "gfx_test_support.h"
#include "gfxlib/image_files.h"
#include "gfxlib/triangles.h"

namespace {

struct Texture {
  Image image;
  Texture(int width, int height, uint32_t (*word)(int, int)) {
    ImageCreate(&image, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ImageWords(image)[y * width + x] = word(x, y);
  }
  ~Texture() { ImageFree(&image); }
};

uint32_t Cell(int x, int y) { return 0x00100000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y); }

TriangleVertex Vertex(int x, int y, float u, float v, float depth = 1.0f) { return {depth, x, y, u, v}; }

void Draw(TriangleVertex a, TriangleVertex b, TriangleVertex c, const Image* texture, uint8_t blend = 0) {
  TexturedTriangle triangle{&a, &b, &c, texture};
  DrawTexturedTriangle(&triangle, blend);
}

TEST(TexturedSpan, CoversTheColumnsFromTheTruncatedStart) {
  Texture texture(1, 1, [](int, int) { return 0x00C0FFEEu; });
  struct Case {
    double xa, xb;
    std::vector<int> columns;
  } cases[] = {
      {10.2, 10.5, {10}},       {10.5, 10.2, {10}}, {10.0, 10.0, {}},
      {3.7, 7.2, {3, 4, 5, 6}},  // 3 + trunc(3.5)
      {-5.5, 2.0, {0, 1, 2}},   {-10.0, -1.0, {}},  {790.5, 900.0, {790, 791, 792, 793, 794, 795, 796, 797, 798, 799}},
      {800.0, 810.0, {}},
  };
  for (const Case& c : cases) {
    FillScreen(0);
    DrawTexturedSpan(c.xa, c.xb, 0, 0, 0, 0, 1, 1, 7 * kScreenWidth, 0, &texture.image);
    std::vector<int> columns;
    for (auto [x, y] : ChangedPixels(0)) {
      EXPECT_EQ(y, 7);
      columns.push_back(x);
    }
    EXPECT_EQ(columns, c.columns) << c.xa << " to " << c.xb;
  }
}

// Depth 1 at one end and 4 at the other: halfway across the screen the
// texture is a fifth of the way along, not half (16.16 steps truncate: 19).
TEST(TexturedSpan, DividesPerPixelForPerspective) {
  Texture texture(101, 1, [](int x, int) { return static_cast<uint32_t>(x + 1); });
  FillScreen(0);
  DrawTexturedSpan(0.0, 100.0, 0.0, 100.0 * 0.25, 0.0, 0.0, 1.0, 0.25, 0, 0, &texture.image);
  EXPECT_EQ(ScreenAt(0, 0), 1u);
  EXPECT_EQ(ScreenAt(50, 0), 20u);
  EXPECT_LT(ScreenAt(99, 0), 101u);
  EXPECT_GT(ScreenAt(99, 0), 90u);
}

std::map<int, std::pair<int, int>> RowRuns() {
  std::map<int, std::pair<int, int>> rows;
  for (auto [x, y] : ChangedPixels(0)) {
    auto found = rows.try_emplace(y, x, x).first;
    found->second.second = x;
  }
  return rows;
}

// Row y is drawn with the edges as they stand at row y + 1, from the top
// corner's row on; the bottom corner's row never. Three corners on a row draw nothing.
TEST(TexturedTriangle, DrawsFromTheTopRowToAboveTheBottomCorner) {
  Texture texture(4, 4, Cell);
  FillScreen(0);
  // Flat top, point at the bottom: at row 139 the edges already meet.
  Draw(Vertex(100, 100, 0, 0), Vertex(140, 100, 1, 0), Vertex(100, 140, 0, 1), &texture.image);
  auto rows = RowRuns();
  ASSERT_EQ(rows.size(), 39u);
  EXPECT_EQ(rows.begin()->first, 100);
  EXPECT_EQ(rows.begin()->second, std::make_pair(100, 139));
  EXPECT_EQ(rows.rbegin()->first, 138);

  // Two rows tall with a flat bottom: only the top row, from 30.5 - 20 to 30.5 + 30.
  FillScreen(0);
  Draw(Vertex(30, 50, 0, 0), Vertex(10, 51, 1, 0), Vertex(60, 51, 0, 1), &texture.image);
  EXPECT_EQ(RowRuns(), (std::map<int, std::pair<int, int>>{{50, {10, 60}}}));

  FillScreen(0);
  Draw(Vertex(10, 50, 0, 0), Vertex(60, 50, 1, 0), Vertex(30, 50, 0, 1), &texture.image);
  EXPECT_TRUE(ChangedPixels(0).empty());
}

TEST(TexturedTriangle, CornerOrderDoesNotChangeThePicture) {
  Texture texture(8, 8, Cell);
  TriangleVertex a = Vertex(200, 120, 0.1f, 0.0f), b = Vertex(330, 190, 1.0f, 0.4f), c = Vertex(150, 260, 0.3f, 1.0f);
  FillScreen(0);
  Draw(a, b, c, &texture.image);
  std::vector<uint32_t> first(FrameBuffer, FrameBuffer + kScreenPixels);
  ASSERT_GT(ChangedPixels(0).size(), 5000u);
  for (auto order : {std::array{b, a, c}, {c, b, a}, {a, c, b}, {b, c, a}, {c, a, b}}) {
    FillScreen(0);
    Draw(order[0], order[1], order[2], &texture.image);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), FrameBuffer));
  }
}

// With depth 1 the mapping is affine: the corner texels land at the corners,
// and the middle of every texel's patch shows that texel.
TEST(TexturedTriangle, MapsTheWholeTextureOntoTheCorners) {
  Texture texture(5, 5, Cell);
  FillScreen(0);
  Draw(Vertex(100, 100, 0, 0), Vertex(180, 100, 1, 0), Vertex(100, 180, 0, 1), &texture.image);
  EXPECT_EQ(ScreenAt(100, 100), Cell(0, 0));
  EXPECT_EQ(ScreenAt(178, 100), Cell(4, 0));
  EXPECT_EQ(ScreenAt(100, 178), Cell(0, 4));
  // Texel k covers u from (k - 0.5) / 4 to (k + 0.5) / 4: its middle is 20 k pixels in.
  for (int k = 0; k <= 3; ++k)
    for (int m = 0; m + k <= 3; ++m) EXPECT_EQ(ScreenAt(100 + 20 * k, 100 + 20 * m), Cell(k, m)) << k << "," << m;
}

// With depth 1 a u held alike at all three corners picks the one column
// trunc(u * (width - 1) + 0.5) everywhere, worked in double: 0.7f * 5 is
// 3.4999999 there (column 3) though float arithmetic would round it to 3.5.
// v picks the row the same way.
TEST(TexturedTriangle, TheTexelAtAnEdgePointRoundsInDouble) {
  struct Case {
    int size;
    float coordinate;
    int texel;
  } cases[] = {{6, 0.0f, 0}, {6, 1.0f, 5}, {6, 0.5f, 3},        {6, 0.1f, 1},
               {6, 0.7f, 3}, {6, 0.9f, 4}, {4, 5.0f / 6.0f, 2}, {8, 0.642857134f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coordinate << " across " << c.size);
    Texture texture(c.size, c.size, Cell);
    for (bool alongU : {true, false}) {
      FillScreen(0);
      auto corner = [&](int x, int y, float other) {
        return alongU ? Vertex(x, y, c.coordinate, other) : Vertex(x, y, other, c.coordinate);
      };
      Draw(corner(100, 100, 0), corner(100, 140, 1), corner(160, 100, 0.5f), &texture.image);
      auto changed = ChangedPixels(0);
      ASSERT_GT(changed.size(), 1000u);
      for (auto [x, y] : changed) {
        uint32_t word = ScreenAt(x, y);
        ASSERT_EQ(static_cast<int>(alongU ? word >> 8 & 0xFF : word & 0xFF), c.texel) << x << "," << y;
      }
    }
  }
}

// Black is transparent when copying; 0x01000000 is not black.
TEST(TexturedTriangle, CopyModeSkipsOnlyTheZeroWord) {
  Texture texture(2, 1, [](int x, int) { return x == 0 ? 0u : 0x01000000u; });
  FillScreen(0x00777777);
  Draw(Vertex(0, 0, 0, 0), Vertex(100, 0, 1, 0), Vertex(0, 10, 0, 1), &texture.image);
  EXPECT_EQ(ScreenAt(5, 2), 0x00777777u);
  EXPECT_EQ(ScreenAt(70, 1), 0x01000000u);
}

class BlendedTriangleTest : public ::testing::Test {
 protected:
  ScopedColourTable table_{TestColourTable()};
};

// The texel's top byte halved is its weight: 0 keeps the picture at weight
// 127, 255 gives the texel weight 127; the screen's top byte stays.
TEST_F(BlendedTriangleTest, TheTexelTopByteWeighsTheBlend) {
  for (uint32_t top : {0u, 0x80u, 0xFFu}) {
    uint32_t texel = top << 24 | 0x204060u;
    Texture texture(1, 1, [](int, int) { return 0u; });
    ImageWords(texture.image)[0] = texel;
    FillScreen(0x5A102030);
    Draw(Vertex(10, 10, 0, 0), Vertex(40, 10, 1, 0), Vertex(10, 40, 0, 1), &texture.image, 1);
    int a = static_cast<int>(top >> 1);
    uint32_t expected =
        0x5A000000u | uint32_t{Blend(a, 0x10, 0x20)} << 16 | uint32_t{Blend(a, 0x20, 0x40)} << 8 | Blend(a, 0x30, 0x60);
    auto changed = ChangedPixels(0x5A102030);
    ASSERT_FALSE(changed.empty());
    for (auto [x, y] : changed) ASSERT_EQ(ScreenAt(x, y), expected) << top;
  }
}

// Blended spans of depth 1 give the same bytes in AVX2 as in SSE2, compared
// directly on a patterned frame: magnified and not, either way along both
// axes, clamped at every edge of the texture, with 16.16 places that wrap,
// every length of a last part short of eight, and the frame's last pixel.
TEST_F(BlendedTriangleTest, BlendedSpansGiveTheSameBytesInAvx2AsInSse2) {
  if (!WideVectorsAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
  const bool wideAtStart = WideVectorsInUse();
  ScopedColourTable rounded(BlendTable());
  CheckColourTableRounding();
  ASSERT_TRUE(ColourTableIsRounded());
  Texture texture(37, 23, [](int x, int y) {
    const uint32_t n = static_cast<uint32_t>(y * 37 + x);
    const uint32_t weight = n % 5 == 0 ? 0 : n % 7 == 0 ? 0xFF : n * 97 % 256;
    return weight << 24 | ((n * 2654435761u) & 0xFFFFFF);
  });
  AllocateFrameBuffers();
  std::vector<uint32_t> start(kScreenPixels);
  for (int n = 0; n < kScreenPixels; ++n) start[n] = static_cast<uint32_t>(n) * 2246822519u;
  struct Case {
    const char* what;
    double xa, xb, ua, ub, va, vb;
    int row;
  } cases[] = {
      {"magnified along the row", 0, 800, 0, 36, 3, 4, 300},
      {"magnified, both axes backwards", 799.5, 2.25, 30.7, 1.2, 22.9, 0.3, 17},
      {"shrunk", 100, 140, 0, 36, 22, 0, 42},
      {"past every edge", -30, 830, -50, 80, 30, -9, 0},
      {"one texel", 10, 600, 12.5, 12.5, 7.5, 7.5, 5},
      {"wrapping places", 0, 640, 32767.2, 32768.9, -32768.5, -32766.1, 100},
      {"the frame's last pixels", 790.3, 805, 3, 33, 20, 22.9, 599},
  };
  for (const Case& c : cases) {
    for (int length = 1; length <= 16; ++length) {
      // The short ones from the first pixel on the screen.
      const double xa = length == 16 ? c.xa : std::clamp(c.xa, 0.5, 799.5);
      const double xb = length == 16 ? c.xb : xa + (c.xb > c.xa ? length : -length);
      std::vector<uint32_t> frames[2];
      for (bool wide : {false, true}) {
        ASSERT_EQ(UseWideVectors(wide), wide);
        std::copy(start.begin(), start.end(), FrameBuffer);
        DrawTexturedSpan(xa, xb, c.ua, c.ub, c.va, c.vb, 1, 1, c.row * kScreenWidth, 1, &texture.image);
        frames[wide].assign(FrameBuffer, FrameBuffer + kScreenPixels);
      }
      EXPECT_FALSE(std::equal(start.begin(), start.end(), frames[0].begin())) << c.what << ", " << length;
      EXPECT_TRUE(frames[0] == frames[1]) << c.what << ", " << length << " pixels";
    }
  }
  UseWideVectors(wideAtStart);
}

// Triangles drawn from weighed texels give the bytes of the blend in SSE2:
// magnified a little and a lot, turned, the texture's corners stretched past
// 0..1 so that whole spans clamp at its edges, the smallest texture the
// weighed walk takes, and a depth other than 1 (which it hands back).
TEST_F(BlendedTriangleTest, WeighedTrianglesGiveTheBytesOfTheBlend) {
  ScopedColourTable rounded(BlendTable());
  CheckColourTableRounding();
  const bool wideAtStart = WideVectorsInUse();
  UseWideVectors(true);
  auto word = [](int x, int y) {
    const uint32_t n = static_cast<uint32_t>(y * 37 + x);
    const uint32_t weight = n % 5 == 0 ? 0 : n % 7 == 0 ? 0xFF : n * 97 % 256;
    return weight << 24 | ((n * 2654435761u) & 0xFFFFFF);
  };
  Texture large(37, 23, word), small(4, 4, word);
  if (!CanDrawWeighed(large.image)) {
    UseWideVectors(wideAtStart);
    GTEST_SKIP() << "no AVX2 on this processor";
  }
  AllocateFrameBuffers();
  std::vector<uint32_t> start(kScreenPixels);
  for (int n = 0; n < kScreenPixels; ++n) start[n] = static_cast<uint32_t>(n) * 2246822519u;
  struct Case {
    const char* what;
    const Image* texture;
    TriangleVertex a, b, c;
  } cases[] = {
      {"twice the size", &large.image, Vertex(100, 100, 0, 0), Vertex(174, 100, 1, 0), Vertex(100, 146, 0, 1)},
      {"the screen over", &large.image, Vertex(-300, -200, 0, 0), Vertex(900, -50, 1, 0), Vertex(-100, 800, 0, 1)},
      {"turned", &large.image, Vertex(400, 20, 0, 0), Vertex(780, 300, 1, 0), Vertex(120, 400, 0, 1)},
      {"past the texture", &large.image, Vertex(50, 50, -0.5f, -0.3f), Vertex(700, 80, 1.6f, 0.1f),
       Vertex(90, 560, 0.2f, 1.4f)},
      {"mirrored past its first column", &large.image, Vertex(100, 80, 1.2f, 0.9f), Vertex(700, 80, -0.1f, 0.8f),
       Vertex(100, 560, 1.2f, 0.1f)},
      {"turned past its first row", &large.image, Vertex(100, 80, 0.1f, 1.2f), Vertex(700, 80, 0.9f, -0.1f),
       Vertex(100, 560, 0.9f, 1.2f)},
      {"four texels square", &small.image, Vertex(10, 10, 0, 0), Vertex(600, 40, 1, 0), Vertex(30, 590, 0, 1)},
      {"depth 2", &large.image, Vertex(100, 100, 0, 0, 2.0f), Vertex(500, 100, 1, 0, 2.0f),
       Vertex(100, 500, 0, 1, 2.0f)},
  };
  for (const Case& c : cases) {
    TriangleVertex a = c.a, b = c.b, d = c.c;
    const TexturedTriangle triangle{&a, &b, &d, c.texture};
    UseWideVectors(false);
    std::copy(start.begin(), start.end(), FrameBuffer);
    DrawTexturedTriangle(&triangle, 1);
    std::vector<uint32_t> want(FrameBuffer, FrameBuffer + kScreenPixels);
    ASSERT_FALSE(want == start) << c.what;
    UseWideVectors(true);
    std::vector<uint32_t> weighed(static_cast<size_t>(c.texture->width) * c.texture->height);
    WeighTexels(*c.texture, weighed.data());
    std::copy(start.begin(), start.end(), FrameBuffer);
    DrawWeighedTriangleRows(&triangle, weighed.data(), 0, kScreenHeight);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer)) << c.what;
  }
  UseWideVectors(wideAtStart);
}

// A triangle past the screen's edges draws only on the screen, and the
// texture along a cut span continues as if the hidden part had been drawn:
// the visible part equals the uncut triangle moved by the same offset. A cut
// span's end truncates toward zero from a negative start, and the edges' sums
// round differently at another place, so each row may gain or lose a column
// at its ends; the 16.16 steps, started elsewhere, may round a few texel
// borders apart.
TEST(TexturedTriangle, CutTrianglesKeepTheirTexture) {
  Texture texture(4, 4, Cell);
  auto drawAt = [&](int dx, int dy) {
    FillScreen(0);
    Draw(Vertex(300 + dx, 200 + dy, 0, 0), Vertex(500 + dx, 230 + dy, 1, 0.1f), Vertex(320 + dx, 400 + dy, 0.2f, 1),
         &texture.image);
    return std::vector<uint32_t>(FrameBuffer, FrameBuffer + kScreenPixels);
  };
  std::vector<uint32_t> whole = drawAt(0, 0);
  struct Shift {
    int dx, dy;
  } shifts[] = {{-400, 0}, {0, -300}, {400, 0}, {0, 300}, {-350, -250}};
  for (const Shift& s : shifts) {
    SCOPED_TRACE(testing::Message() << s.dx << "," << s.dy);
    std::vector<uint32_t> cut = drawAt(s.dx, s.dy);
    size_t both = 0, differing = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      int onlyOne = 0;
      for (int x = 0; x < kScreenWidth; ++x) {
        int fromX = x - s.dx, fromY = y - s.dy;
        bool inside = fromX >= 0 && fromX < kScreenWidth && fromY >= 0 && fromY < kScreenHeight;
        uint32_t expected = inside ? whole[fromY * kScreenWidth + fromX] : 0, got = cut[y * kScreenWidth + x];
        if ((expected != 0) != (got != 0)) {
          ++onlyOne;
        } else if (got != 0) {
          ++both;
          if (got != expected) ++differing;
        }
      }
      ASSERT_LE(onlyOne, 2) << "row " << y;
    }
    EXPECT_GT(both, 4000u);
    EXPECT_LT(differing, both / 50);
  }
}

// Corners far outside the texture's 0..1, and depths that make 1/depth zero,
// infinite or negative: the lookups stay inside the texture and nothing divides by zero.
TEST(TexturedTriangle, StrayCoordinatesAndDepthsStayInsideTheTexture) {
  Texture texture(3, 3, Cell);
  FillScreen(0);
  Draw(Vertex(0, 0, -5, -5), Vertex(300, 0, 9, -5), Vertex(0, 300, -5, 9), &texture.image);
  auto changed = ChangedPixels(0);
  ASSERT_FALSE(changed.empty());
  for (auto [x, y] : changed) {
    uint32_t word = ScreenAt(x, y);
    ASSERT_TRUE((word >> 8 & 0xFF) <= 2 && (word & 0xFF) <= 2) << x << "," << y;
  }
  EXPECT_EQ(ScreenAt(1, 1), Cell(0, 0));
  EXPECT_EQ(ScreenAt(250, 5), Cell(2, 0));

  const float inf = std::numeric_limits<float>::infinity();
  for (float depth : {1e30f, 0.0f, -1.0f, inf, std::nanf("")}) {
    FillScreen(0);
    Draw(Vertex(10, 10, 0, 0, depth), Vertex(90, 10, 1, 0, depth), Vertex(10, 90, 0, 1), &texture.image);
    for (auto [x, y] : ChangedPixels(0)) ASSERT_TRUE(x < 90 && y < 90) << depth;
  }
  FillScreen(0);
  DrawTexturedSpan(1e300, -1e300, 1e300, -1e300, 0, 0, 1e-300, 0, 0, 0, &texture.image);
  DrawTexturedSpan(-2e9, 3e9, 0, 5e9, 0, 0, 1, 1, 10 * kScreenWidth, 0, &texture.image);
  for (auto [x, y] : ChangedPixels(0)) ASSERT_TRUE(y == 0 || y == 10);

  // A texture without pixels draws nothing.
  Image empty;
  empty.width = empty.height = 3;
  FillScreen(0);
  Draw(Vertex(0, 0, 0, 0), Vertex(30, 0, 1, 0), Vertex(0, 30, 0, 1), &empty);
  EXPECT_TRUE(ChangedPixels(0).empty());
}

}  // namespace
