#include "scenes/level2/level2_background.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numeric.h"
#include "core/wide_vectors.h"
#include "level2_fixture.h"

namespace {

class BackgroundTest : public Level2Test {
 protected:
  // A panorama whose every pixel names its own index, green kept at 0 so
  // that drawing it twice does not displace the second look-up.
  static TestPicture IndexPanorama(int rows = 2048) {
    TestPicture p = TestPicture::Words(2048, rows, 0);
    for (size_t n = 0; n < p.words.size(); ++n)
      p.words[n] = (static_cast<uint32_t>(n) & 0xFF) | ((static_cast<uint32_t>(n) >> 8) << 16);
    return p;
  }
  static uint32_t IndexOf(uint32_t pixel) { return (pixel & 0xFF) | ((pixel >> 16) << 8); }
};

TEST_F(BackgroundTest, TheSphereTableStaysInsideThePanoramasReadRange) {
  const uint32_t* table = SharedSphereTable();
  uint32_t minU = 2048, maxU = 0, minV = 2048, maxV = 0;
  for (int n = 0; n < kSphereColumns * kSphereRows; ++n) {
    minU = std::min(minU, table[n] % 2048);
    maxU = std::max(maxU, table[n] % 2048);
    minV = std::min(minV, table[n] / 2048);
    maxV = std::max(maxV, table[n] / 2048);
  }
  EXPECT_NEAR(minU, 101, 2);
  EXPECT_NEAR(maxU, 1947, 2);
  EXPECT_NEAR(minV, 134, 2);
  EXPECT_EQ(maxV, 1914u) << "the panorama needs 1915 rows";
  // The ray straight ahead looks at the middle of the panorama.
  EXPECT_EQ(table[600 * kSphereColumns + 800], 1024u + 2048u * 1024u);
  for (int j = kSphereRows; j < kSphereRows + kSphereSpareRows; ++j)
    EXPECT_TRUE(std::equal(table + j * kSphereColumns, table + (j + 1) * kSphereColumns,
                           table + (kSphereRows - 1) * kSphereColumns))
        << "spare row " << j << " repeats the last one";
}

// Each entry by the rule itself, in the columns where the table shares work:
// the edges, both sides of the middle and a pair mirrored about it.
TEST_F(BackgroundTest, TheSphereTableHoldsEachEntrysOwnAngles) {
  const uint32_t* table = SharedSphereTable();
  const double pi = 3.141592653;
  for (int i : {0, 1, 123, 799, 800, 801, 1477, 1599}) {
    const double x = i - 800;
    for (int j = 0; j < kSphereRows; ++j) {
      const double y = j - 600;
      const int32_t u = SaturatingTrunc(2048.0 * std::acos(x / std::sqrt(x * x + 125.0 * 125.0)) / pi);
      const double latitude = std::asin(y / std::sqrt(x * x + y * y + 125.0 * 125.0));
      const int32_t v = SaturatingTrunc(2048.0 * (pi / 2.0 - latitude) / pi);
      const uint32_t expected = static_cast<uint32_t>((u & 2047) + 2048 * (v & 2047));
      if (table[j * kSphereColumns + i] != expected) {
        ADD_FAILURE() << "column " << i << " row " << j;
        break;
      }
    }
  }
}

TEST_F(BackgroundTest, DisplacementTurnsWithTheTwistAndNeverGoesNegative) {
  Level2.bgTwist = 0.0f;
  BuildDisplacementTable();
  EXPECT_EQ(DisplacementTable[0], 0);
  EXPECT_EQ(DisplacementTable[100], 75 * kSphereColumns);
  EXPECT_EQ(DisplacementTable[255], 191 * kSphereColumns);
  Level2.bgTwist = -kPi / 2.0f;
  BuildDisplacementTable();
  EXPECT_EQ(DisplacementTable[255], 191) << "a quarter turn moves it to the columns";
  Level2.bgTwist = -kPi / 4.0f;
  BuildDisplacementTable();
  EXPECT_EQ(DisplacementTable[200], 106 + 106 * kSphereColumns);
}

TEST_F(BackgroundTest, TheBackgroundCentreCirclesAndTheAnglesStayWithinATurn) {
  AnimateBackground(0);
  EXPECT_EQ(Level2.bgCentreX, 400);
  EXPECT_EQ(Level2.bgCentreY, 400);
  AnimateBackground(5000);  // a quarter of the 20 s circle
  EXPECT_EQ(Level2.bgCentreX, 499);
  EXPECT_EQ(Level2.bgCentreY, 299) << "the cosine of the float quarter turn is just below 0";
  EXPECT_NEAR(Level2.bgTwist, -kPi, 1e-5);
  // A day in 10 ms steps: still a proper angle and the same step as at the start.
  Level2 = Level2State{};
  for (int n = 0; n < 8640000; n += 1) AnimateBackground(10);
  EXPECT_LT(std::fabs(Level2.bgOrbit), kTwoPi);
  EXPECT_LT(std::fabs(Level2.bgTwist), kTwoPi);
  const float before = Level2.bgOrbit;
  AnimateBackground(10);
  const float step = Level2.bgOrbit - before;
  EXPECT_NEAR(step > 0 ? step : step + kTwoPi, kPi * 10 * 0.0001f, 1e-6);
}

TEST_F(BackgroundTest, TheWindowFollowsThePlayerAndStaysInsideTheTableForAnyPosition) {
  Level2.bgCentreX = 400;
  Level2.bgCentreY = 300;
  struct Case {
    float px, py;
    int ox, oy;
  } cases[] = {
      {128, 128, 400, 300},  // truncate(128 * 50 / 255) = 25
      {0, 0, 375, 275},     {255, 255, 425, 325},   {-128, -128, 349, 249},
      {510, 510, 475, 375}, {1e9f, 1e9f, 609, 425}, {-1e9f, std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    PlayerPosition.x = c.px;
    PlayerPosition.y = c.py;
    int32_t ox, oy;
    SkyWindowOrigin(&ox, &oy);
    EXPECT_EQ(ox, c.ox) << c.px;
    EXPECT_EQ(oy, c.oy) << c.py;
  }
}

TEST_F(BackgroundTest, TheSkyIsLookedUpThroughTheWindowAndDisplacedByGreen) {
  TestPicture panorama = IndexPanorama();
  UseSky(panorama.image);
  const uint32_t* table = SharedSphereTable();
  Level2.bgCentreX = 400;
  Level2.bgCentreY = 300;
  DrawSpaceBackground();  // over black: undisplaced
  EXPECT_EQ(IndexOf(Pixel(0, 0)), table[300 * kSphereColumns + 400]);
  EXPECT_EQ(IndexOf(Pixel(799, 599)), table[899 * kSphereColumns + 1199]);
  // A green of 100 looks 75 rows further down (no twist).
  Pixel(10, 20) = 100 << 8;
  DrawSpaceBackground();
  EXPECT_EQ(IndexOf(Pixel(10, 20)), table[(320 + 75) * kSphereColumns + 410]);
  EXPECT_EQ(IndexOf(Pixel(11, 20)), table[320 * kSphereColumns + 411]);
}

TEST_F(BackgroundTest, TheFarthestLookUpsStayInsideTheTable) {
  // Bright green everywhere, the centre at its lowest, the player far out:
  // every look-up reaches as far down and right as it can.
  TestPicture panorama = IndexPanorama();
  UseSky(panorama.image);
  Level2.bgCentreX = 500;
  Level2.bgCentreY = 400;
  for (float p : {255.0f, 510.0f, 1e9f, std::numeric_limits<float>::infinity()}) {
    PlayerPosition.x = p;
    PlayerPosition.y = p;
    FillFrame(0xFFFFFF);
    DrawSpaceBackground();
    FillFrame(0xFFFFFF);
    BlendSpaceBackground();
  }
  // The bottom row read from the spare rows: the table's last row.
  PlayerPosition = PlayerPoint{255, 255};
  FillFrame(0x00FF00);
  DrawSpaceBackground();
  EXPECT_EQ(IndexOf(Pixel(0, 599)), SharedSphereTable()[(kSphereRows - 1) * kSphereColumns + 525]);
}

TEST_F(BackgroundTest, AnUnusablePanoramaGivesABlackSky) {
  struct Case {
    const char* what;
    TestPicture picture;
  } cases[] = {
      {"too few rows", IndexPanorama(1914)},
      {"too narrow", TestPicture::Words(2047, 2048, 0x123456)},
      {"one byte a pixel", TestPicture::Bytes(2048, 2048, 0x55)},
      {"no pixels", TestPicture::Words(0, 0, 0)},
  };
  for (Case& c : cases) {
    UseSky(c.picture.image);
    PatternFrame();
    DrawSpaceBackground();
    EXPECT_EQ(CountPixels(0), kScreenPixels) << c.what;
  }
}

TEST_F(BackgroundTest, TheBlendWeighsOldAndSkyByTheAlphaAndKeepsTheTopByte) {
  TestPicture panorama = TestPicture::Words(2048, 1915, 0x00C86432);
  UseSky(panorama.image);
  TestPicture alpha = TestPicture::Bytes(800, 600, 0);
  alpha.bytes[0] = 127;
  alpha.bytes[1] = 64;
  Level2Pictures.backgroundAlpha = alpha.image;
  Level2Pictures.alphaUsable = true;
  Level2.bgCentreX = 400;
  Level2.bgCentreY = 300;
  FillFrame(0xAA001000);  // green 16, displaced within the uniform sky
  BlendSpaceBackground();
  auto weigh = [&](int w, int c) { return table_[w * 256 + c]; };
  EXPECT_EQ(Pixel(0, 0),
            0xAA000000u | (weigh(127, 0xC8) << 16) | ((weigh(0, 0x10) + weigh(127, 0x64)) << 8) | weigh(127, 0x32));
  EXPECT_EQ(Pixel(1, 0),
            0xAA000000u | (weigh(64, 0xC8) << 16) | ((weigh(63, 0x10) + weigh(64, 0x64)) << 8) | weigh(64, 0x32));
  EXPECT_EQ(Pixel(2, 0), 0xAA000000u | (weigh(127, 0x10) << 8)) << "alpha 0 keeps the old picture";
}

TEST_F(BackgroundTest, AMissingOrWrongAlphaGivesTheSkyNoWeight) {
  // The loader only accepts a one-byte picture of a whole screen.
  TestPicture panorama = TestPicture::Words(2048, 1915, 0x00FFFFFF);
  UseSky(panorama.image);
  Level2Pictures.alphaUsable = false;
  FillFrame(0x00402000);
  BlendSpaceBackground();
  const uint32_t kept = (uint32_t{table_[127 * 256 + 0x40]} << 16) | (uint32_t{table_[127 * 256 + 0x20]} << 8);
  EXPECT_EQ(CountPixels(kept), kScreenPixels);
}

TEST_F(BackgroundTest, SmearAveragesInReadingOrderAndLeavesTheBorder) {
  PatternFrame();
  std::vector<uint32_t> before(FrameBuffer, FrameBuffer + kScreenPixels);
  SmearFrame();
  for (int x = 0; x < kScreenWidth; ++x) {
    EXPECT_EQ(Pixel(x, 0), before[x]);
    EXPECT_EQ(Pixel(x, 599), before[599 * 800 + x]);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    EXPECT_EQ(Pixel(0, y), before[y * 800]);
    EXPECT_EQ(Pixel(799, y), before[y * 800 + 799]);
  }
  // Pixel (1, 1): left and above are border pixels (unchanged), right and below old.
  auto average = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8)
      out |= ((((a >> s) & 0xFF) + ((b >> s) & 0xFF) + ((c >> s) & 0xFF) + ((d >> s) & 0xFF)) / 4) << s;
    return out;
  };
  EXPECT_EQ(Pixel(1, 1), average(before[800], before[802], before[1], before[1601]));
  // Pixel (2, 1) reads the new (1, 1).
  EXPECT_EQ(Pixel(2, 1), average(Pixel(1, 1), before[803], before[2], before[1602]));
  // Pixel (2, 2) reads the new row above.
  EXPECT_EQ(Pixel(2, 2), average(Pixel(1, 2), before[1603], Pixel(2, 1), before[2402]));
}

TEST_F(BackgroundTest, SmearDriftsAndDarkensAUniformFrame) {
  FillFrame(0x03030303);
  SmearFrame();
  EXPECT_EQ(Pixel(400, 300), 0x03030303u) << "equal neighbours keep their value";
  FillFrame(0);
  Pixel(400, 300) = 0xFFFFFFFF;
  SmearFrame();
  EXPECT_EQ(Pixel(399, 300), 0x3F3F3F3Fu);
  EXPECT_EQ(Pixel(400, 299), 0x3F3F3F3Fu);
  EXPECT_EQ(Pixel(400, 300), 0x1F1F1F1Fu) << "left and above now hold their new values";
  // The new values carry on to the right and down: the blur runs to the lower right.
  EXPECT_EQ(Pixel(401, 299), 0x0F0F0F0Fu);
  EXPECT_EQ(Pixel(401, 300), 0x0B0B0B0Bu);
  EXPECT_EQ(Pixel(400, 301), 0x0B0B0B0Bu);
  EXPECT_EQ(Pixel(401, 301), 0x05050505u);
}

}  // namespace

#include "level2_sky_reference.h"

namespace {

// The game's sky passes give the bytes of the plain rules on frames of every
// kind of pixel, with the window anywhere it can go, in SSE2 and in AVX2.
TEST_F(BackgroundTest, TheSkyPassesGiveTheBytesOfThePlainRules) {
  const bool wideAtStart = WideVectorsInUse();
  TestPicture panorama = TestPicture::Words(2048, 1915, 0);
  for (size_t n = 0; n < panorama.words.size(); ++n) panorama.words[n] = static_cast<uint32_t>(n * 2246822519u);
  UseSky(panorama.image);
  TestPicture alpha = TestPicture::Bytes(800, 600, 0);
  for (size_t n = 0; n < alpha.bytes.size(); ++n) alpha.bytes[n] = static_cast<uint8_t>((n * 40503u >> 5) % 128);
  Level2Pictures.backgroundAlpha = alpha.image;
  Level2Pictures.alphaUsable = true;
  std::vector<uint32_t> start(kScreenPixels), want(kScreenPixels);
  for (int n = 0; n < kScreenPixels; ++n) start[n] = static_cast<uint32_t>(n) * 2654435761u ^ 0x5A5A5A5Au;
  struct Case {
    float twist;
    int centreX, centreY;
    float px, py;
  } cases[] = {
      {0, 400, 300, 128, 128}, {-1.3f, 500, 400, 255, 255}, {-4.0f, 300, 200, 0, 0}, {-2.5f, 450, 380, 1e9f, 77}};
  void (*const passes[][2])() = {{DrawSpaceBackground, PlainDrawSpaceBackground},
                                 {BlendSpaceBackground, PlainBlendSpaceBackground},
                                 {SmearFrame, PlainSmearFrame}};
  for (const Case& c : cases) {
    Level2.bgTwist = c.twist;
    Level2.bgCentreX = c.centreX;
    Level2.bgCentreY = c.centreY;
    PlayerPosition = PlayerPoint{c.px, c.py};
    for (int k = 0; k < 3; ++k) {
      std::copy(start.begin(), start.end(), FrameBuffer);
      passes[k][1]();
      std::copy(FrameBuffer, FrameBuffer + kScreenPixels, want.begin());
      std::vector<uint32_t> baseline;
      for (bool wide : {false, true}) {
        if (UseWideVectors(wide) != wide) continue;  // no AVX2 here
        std::copy(start.begin(), start.end(), FrameBuffer);
        passes[k][0]();
        EXPECT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer))
            << "pass " << k << " at twist " << c.twist << (wide ? " in AVX2" : " in SSE2");
        if (!wide) {
          baseline.assign(FrameBuffer, FrameBuffer + kScreenPixels);
        } else {
          EXPECT_TRUE(std::equal(baseline.begin(), baseline.end(), FrameBuffer)) << "AVX2 against SSE2";
        }
      }
    }
  }
  UseWideVectors(wideAtStart);
}

}  // namespace
