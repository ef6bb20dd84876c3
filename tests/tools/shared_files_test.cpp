#include "paint/shared_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfxlib/image_files.h"
#include "pack_fixture.h"
#include "paint/text_render.h"

namespace {

int Lit(const TextBitmap& text, int x0, int x1, int y0, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) lit += text.coverage[static_cast<size_t>(y) * text.width + x] > 0;
  return lit;
}

TEST(ColourTable, BlendRowsShareEveryValueWithoutOverflow) {
  for (int w = 0; w <= 127; ++w)
    for (int c = 0; c < 256; ++c) {
      // The game adds T[w][c] + T[127 - w][c] in 8 bits: it must give c back.
      ASSERT_EQ(ColourTableEntry(w, c) + ColourTableEntry(127 - w, c), c) << "w " << w << " c " << c;
      ASSERT_LE(std::abs(ColourTableEntry(w, c) * 127 - c * w), 64) << "w " << w << " c " << c;
    }
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(ColourTableEntry(0, c), 0);
    EXPECT_EQ(ColourTableEntry(127, c), c);
  }
}

TEST(ColourTable, StarRowsBrightenFromUnchangedToWhite) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(ColourTableEntry(128, c), c);
    EXPECT_EQ(ColourTableEntry(255, c), 255);
    for (int row = 129; row < 256; ++row) {
      ASSERT_GE(ColourTableEntry(row, c), ColourTableEntry(row - 1, c));
      ASSERT_GE(ColourTableEntry(row, c), c);
    }
  }
  // A star drawn on black shows at the brightness its row asks for.
  EXPECT_EQ(ColourTableEntry(192, 0), 129);
  EXPECT_GT(ColourTableEntry(140, 0), 20);
}

TEST(ColourTable, FileHoldsTheRowsInOrder) {
  std::ifstream in(BuiltPack() + "/coltab.dat", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(bytes.size(), 65536u);
  EXPECT_EQ(bytes, BuildColourTable());
  EXPECT_EQ(bytes[64 * 256 + 200], ColourTableEntry(64, 200));
}

TEST(TextImage, ThreeCentredLinesEachInsideItsBand) {
  Image image;
  ASSERT_EQ(ReadTga((BuiltPack() + "/text.tga").c_str(), 0, &image), 0);
  ASSERT_EQ(image.format, kImageWords);
  ASSERT_EQ(image.width, kTextImageWidth);
  ASSERT_EQ(image.height, 75);
  const uint32_t* words = ImageWords(image);
  for (int band = 0; band < kTextLineCount; ++band) {
    SCOPED_TRACE(TextLines()[band].text);
    int left = image.width, right = -1, top = 25, bottom = -1;
    uint32_t brightest = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint32_t word = words[(band * 25 + y) * image.width + x];
        if (word == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        brightest = std::max(brightest, word & 0xFF);
      }
    // Drawn with black as the transparent key: a margin of black all round
    // shows that nothing of the line was cut off at the band's edges.
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 24);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, image.width - 1);
    EXPECT_LE(std::abs(left - (image.width - 1 - right)), 2);
    EXPECT_GT(brightest, 200u);
  }
  ImageFree(&image);
}

TEST(TextRender, LinesAreAsWideAsTheirTextAndSitOnTheBaseline) {
  TextBitmap x, g, wide, empty;
  ASSERT_TRUE(RenderText("xxx", 20, FontFace::kSans, &x));
  ASSERT_TRUE(RenderText("ggg", 20, FontFace::kSans, &g));
  ASSERT_TRUE(RenderText("xxxxxx", 20, FontFace::kSans, &wide));
  ASSERT_TRUE(RenderText("", 20, FontFace::kSans, &empty));
  EXPECT_EQ(x.height, 25);
  EXPECT_EQ(empty.width, 0);
  EXPECT_NEAR(wide.width, 2 * x.width, 2);
  // Nothing of an x hangs below the baseline (row 20); a g's tail does.
  EXPECT_EQ(Lit(x, 0, x.width, 20, x.height), 0);
  EXPECT_GT(Lit(g, 0, g.width, 20, g.height), 0);
  EXPECT_GT(Lit(x, 0, x.width, 0, 20), 0);
  // Antialiased: partial coverage along the edges, not just on and off.
  int partial = 0;
  for (uint8_t c : x.coverage) partial += c > 0 && c < 255;
  EXPECT_GT(partial, 10);
}

TEST(TextRender, FacesDifferAndEveryOneLoads) {
  std::vector<std::vector<uint8_t>> shapes;
  for (FontFace face : {FontFace::kSans, FontFace::kSansBold, FontFace::kSerifBold, FontFace::kMono}) {
    TextBitmap text;
    ASSERT_TRUE(RenderText("Mezrin", 24, face, &text));
    for (const std::vector<uint8_t>& other : shapes) EXPECT_NE(text.coverage, other);
    shapes.push_back(text.coverage);
  }
}

}  // namespace
