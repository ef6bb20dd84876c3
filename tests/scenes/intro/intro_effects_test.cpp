// The picture effects: trails, colour bands, the reveal, the pinch, and what
// happens when a picture is missing or smaller than the screen.
#include "scenes/intro/intro_effects.h"

#include "core/render_threads.h"
#include "intro_fixture.h"
#include "scenes/intro/intro.h"
#include "scenes/intro/intro_rows.h"

namespace {

using IntroEffectsTest = IntroTest;

TEST_F(IntroEffectsTest, OnlyPureBlackTitlePixelsLetTheTrailShow) {
  TestPicture title = TestPicture::Words(800, 600, 0);
  title.words[10] = 0x000001;     // as dark as can be, still the title
  title.words[11] = 0xFF000000u;  // a top byte alone is black
  title.words[12] = Rgb(250, 20, 30);
  IntroImages.introPicture = title.image;
  FillFrame(0xAB000000u | Rgb(200, 100, 50));
  TitleAndTrails();
  const uint32_t trail = 0xAB000000u | Rgb((50 * 234) >> 8, (200 * 234) >> 8, (100 * 234) >> 8);
  EXPECT_EQ(Pixel(10, 0), 0xAB000001u);
  EXPECT_EQ(Pixel(11, 0), trail);
  EXPECT_EQ(Pixel(12, 0), 0xAB000000u | Rgb(250, 20, 30));
  EXPECT_EQ(Pixel(0, 0), trail);
  EXPECT_EQ(Pixel(799, 599), trail);
}

TEST_F(IntroEffectsTest, BandBlendAtTheStageStartsIsIdentityOrAChannelShift) {
  // Row 127 reproduces its column and row 0 is zero, as in the game's table.
  const uint32_t in = 0x5A000000u | Rgb(10, 20, 30);
  struct Case {
    int32_t phase;
    uint32_t out;
  };
  const Case cases[] = {
      {0, in},                               // identity
      {128, 0x5A000000u | Rgb(20, 30, 10)},  // R<-G, G<-B, B<-R
      {256, 0x5A000000u | Rgb(30, 10, 20)},  // R<-B, G<-R, B<-G
      {384, in},                             // outside the cycle: nothing
      {-1, in},
  };
  for (const Case& c : cases) {
    FillFrame(in);
    BandBlend(c.phase, 100, 199);
    EXPECT_EQ(Pixel(400, 99), in) << "phase " << c.phase;
    EXPECT_EQ(Pixel(0, 100), c.out) << "phase " << c.phase;
    EXPECT_EQ(Pixel(799, 199), c.out) << "phase " << c.phase;
    EXPECT_EQ(Pixel(400, 200), in) << "phase " << c.phase;
  }
}

TEST_F(IntroEffectsTest, BandBlendCrossFadesEachChannelTowardsTheNextWithEightBitSums) {
  FillFrame(Rgb(254, 0, 100));
  BandBlend(64, 0, 599);  // halfway from R, G, B towards G, B, R
  auto t = [&](int row, int column) { return int{table_[row * 256 + column]}; };
  EXPECT_EQ(Pixel(5, 5), Rgb(t(63, 254) + t(64, 0), t(63, 0) + t(64, 100), t(63, 100) + t(64, 254)));
  // A table whose two shares overflow wraps within the byte.
  for (uint8_t& v : table_) v = 200;
  FillFrame(0);
  BandBlend(300, 590, 900);  // rows past the screen are left out
  EXPECT_EQ(Pixel(0, 599), Rgb(144, 144, 144));
  EXPECT_EQ(Pixel(0, 589), 0u);
}

// Every pixel of the screen against the per-pixel rules, with a table, frame
// and pictures of noise (top bytes included) and picture widths that leave a
// few pixels past any multiple of the vector width.
TEST_F(IntroEffectsTest, EveryPixelFollowsTheRulesWhateverItsValue) {
  auto noise = [](uint32_t i) { return (i + 7) * 2654435761u ^ ((i * 40503u) >> 7); };
  for (size_t i = 0; i < table_.size(); ++i) table_[i] = static_cast<uint8_t>(noise(static_cast<uint32_t>(i)) >> 13);
  auto t = [&](int row, uint32_t column) { return uint32_t{table_[row * 256 + column]}; };
  auto fillNoise = [&] {
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = noise(static_cast<uint32_t>(i) + 999);
  };
  auto channel = [](uint32_t word, int shift) { return (word >> shift) & 0xFF; };

  TestPicture title = TestPicture::Words(797, 600, 0);
  for (size_t i = 0; i < title.words.size(); ++i)
    title.words[i] = i % 3 == 0 ? noise(uint32_t(i)) & 0xFF000000u : noise(uint32_t(i));
  IntroImages.introPicture = title.image;
  fillNoise();
  std::vector<uint32_t> before(FrameBuffer, FrameBuffer + kScreenPixels);
  TitleAndTrails();
  for (int i = 0; i < kScreenPixels; ++i) {
    const int x = i % 800, y = i / 800;
    const uint32_t f = before[i], p = x < 797 ? title.words[y * 797 + x] & 0xFFFFFF : 0;
    const uint32_t trail = Rgb(channel(f, 0) * 234 >> 8, channel(f, 16) * 234 >> 8, channel(f, 8) * 234 >> 8);
    ASSERT_EQ(FrameBuffer[i], (f & 0xFF000000u) | (p != 0 ? p : trail)) << "trail at " << x << ", " << y;
  }

  for (int32_t phase : {0, 1, 127, 128, 200, 255, 256, 383}) {
    fillNoise();
    before.assign(FrameBuffer, FrameBuffer + kScreenPixels);
    BandBlend(phase, 3, 598);
    const int w = phase % 128, stage = phase / 128;
    for (int i = 0; i < kScreenPixels; ++i) {
      const uint32_t f = before[i];
      const uint32_t c[3] = {channel(f, 16), channel(f, 8), channel(f, 0)};  // R, G, B
      uint32_t expected = f;
      if (i >= 3 * 800 && i < 599 * 800) {
        expected = f & 0xFF000000u;
        for (int out = 0; out < 3; ++out)
          expected |= ((t(127 - w, c[(out + stage) % 3]) + t(w, c[(out + stage + 1) % 3])) & 0xFF) << (16 - 8 * out);
      }
      ASSERT_EQ(FrameBuffer[i], expected) << "phase " << phase << " pixel " << i;
    }
  }

  TestPicture mask = TestPicture::Bytes(803, 600, 0);
  for (size_t i = 0; i < mask.bytes.size(); ++i) mask.bytes[i] = static_cast<uint8_t>(noise(uint32_t(i)) >> 24);
  IntroImages.revealMask = mask.image;
  // With the noise table every R hides as a colour of its own; with the
  // game's, whose row 0 is black, all hide as one.
  const std::vector<uint8_t> noiseTable(table_.begin(), table_.end()), gameTable = BlendTable();
  for (const auto& [level, rows] : {std::pair{0u, &noiseTable},
                                    {77u, &noiseTable},
                                    {254u, &noiseTable},
                                    {1u, &gameTable},
                                    {77u, &gameTable},
                                    {254u, &gameTable}}) {
    std::copy(rows->begin(), rows->end(), table_.begin());
    fillNoise();
    before.assign(FrameBuffer, FrameBuffer + kScreenPixels);
    MaskReveal(static_cast<int32_t>(level));
    for (int i = 0; i < kScreenPixels; ++i) {
      const uint32_t f = before[i];
      uint32_t expected = f;
      if (mask.bytes[(i / 800) * 803 + i % 800] > level) {
        const uint32_t b = t(0, channel(f, 16) | level), g = t(0, b | level), r = t(0, g | level);
        expected = (f & 0xFF000000u) | Rgb(r, g, b);
      }
      ASSERT_EQ(FrameBuffer[i], expected)
          << "level " << level << " pixel " << i << (rows == &gameTable ? " (game's table)" : "");
    }
  }
}

// With the game's own table the bands are worked out instead of looked up:
// every phase, every byte value in every channel and top byte, and stretches
// that end between two vector steps give the table's bytes.
TEST_F(IntroEffectsTest, BandsThroughTheGamesOwnTableGiveTheTablesBytes) {
  CheckColourTableRounding();
  ASSERT_TRUE(ColourTableIsRounded());
  constexpr int kRows = 4;
  std::vector<uint32_t> want(kRows * kScreenWidth);
  for (int32_t phase = 0; phase < kIntroPhaseCycle; ++phase) {
    for (int i = 0; i < kRows * kScreenWidth; ++i)
      FrameBuffer[i] = static_cast<uint32_t>(i + phase) * 2654435761u ^ static_cast<uint32_t>(i) * 40503u;
    std::copy(FrameBuffer, FrameBuffer + want.size(), want.begin());
    const int w = phase % 128, stage = phase / 128;
    BandPixels(want.data(), kRows * kScreenWidth, ColourRow(127 - w), ColourRow(w), stage);
    BandBlend(phase, 0, kRows - 1);
    ASSERT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer)) << "phase " << phase;
  }
  for (int32_t n : {1, 7, 9, 803}) {
    for (int i = 0; i < n + 1; ++i) FrameBuffer[i] = static_cast<uint32_t>(i) * 2246822519u;
    std::copy(FrameBuffer, FrameBuffer + n + 1, want.begin());
    BandPixels(want.data(), n, ColourRow(127 - 50), ColourRow(50), 2);
    if (!BandPixelsRounded(FrameBuffer, n, 50, 2)) GTEST_SKIP() << "no vector unit for the worked-out bands";
    ASSERT_TRUE(std::equal(want.begin(), want.begin() + n + 1, FrameBuffer)) << n << " pixels";
  }
}

// A pack's table that is not the game's own, even in one entry, is looked up.
TEST_F(IntroEffectsTest, BandsThroughAnyOtherTableReadItsRows) {
  const int w = 40;
  table_[w * 256 + 200] = 5;  // the game's row gives (200 * 40 + 63) / 127 = 63
  CheckColourTableRounding();
  ASSERT_FALSE(ColourTableIsRounded());
  FillFrame(0x77000000u | Rgb(200, 0, 0));
  BandBlend(w, 0, 599);  // stage 0: B takes row w's share of R
  EXPECT_EQ(Pixel(123, 456), 0x77000000u | Rgb(table_[(127 - w) * 256 + 200], 0, 5));
}

TEST_F(IntroEffectsTest, RevealHidesPixelsWhoseMaskIsAboveTheLevelThroughRowZero) {
  // Row 0 made visible so the order of the three look-ups shows.
  for (int c = 0; c < 256; ++c) table_[c] = static_cast<uint8_t>(c * 7 + 3);
  TestPicture mask = TestPicture::Bytes(800, 600, 0);
  mask.bytes[0] = 40;
  mask.bytes[1] = 41;
  mask.bytes[2] = 255;
  IntroImages.revealMask = mask.image;
  const uint32_t in = 0x77000000u | Rgb(0x12, 0x34, 0x56);
  FillFrame(in);
  MaskReveal(40);
  EXPECT_EQ(Pixel(0, 0), in);  // mask 40 is not above level 40
  const int l = 40;
  int b = table_[0x12 | l];
  int g = table_[b | l];
  int r = table_[g | l];
  EXPECT_EQ(Pixel(1, 0), 0x77000000u | Rgb(r, g, b));
  EXPECT_EQ(Pixel(2, 0), Pixel(1, 0));
  EXPECT_EQ(Pixel(3, 0), in);
}

TEST_F(IntroEffectsTest, AllZeroMaskShowsEverythingFromTheFirstFrame) {
  TestPicture mask = TestPicture::Bytes(800, 600, 0);
  IntroImages.revealMask = mask.image;
  PatternFrame();
  std::vector<uint32_t> before(FrameBuffer, FrameBuffer + kScreenPixels);
  MaskReveal(0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), FrameBuffer));
}

TEST_F(IntroEffectsTest, WarpWithZeroOrNegativeAmplitudeLeavesEveryRow) {
  PatternFrame();
  std::vector<uint32_t> before(FrameBuffer, FrameBuffer + kScreenPixels);
  std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
  for (const WarpBand& band : WarpBandTable) Warp(0, band.firstRow, band.lastRow, false);
  Warp(15, WarpBandTable[0].firstRow, WarpBandTable[0].lastRow, true);  // the first band divides by 16
  EXPECT_TRUE(std::equal(before.begin(), before.end(), FrameBuffer));
  // A negative amplitude does not even read the snapshot.
  std::memset(SnapshotBuffer, 0, kScreenPixels * sizeof(uint32_t));
  for (const WarpBand& band : WarpBandTable) Warp(-125, band.firstRow, band.lastRow, false);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), FrameBuffer));
}

TEST_F(IntroEffectsTest, WarpPinchesOnlyTheRowsOfItsBand) {
  PatternFrame();
  std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
  std::vector<uint32_t> before(FrameBuffer, FrameBuffer + kScreenPixels);
  const WarpBand band = WarpBandTable[3];
  Warp(125, band.firstRow, band.lastRow, false);
  int pinched = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    bool same = std::equal(before.begin() + y * 800, before.begin() + (y + 1) * 800, FrameBuffer + y * 800);
    if (y < band.firstRow || y > band.lastRow) {
      EXPECT_TRUE(same) << "row " << y;
    }
    if (!same) {
      ++pinched;
      EXPECT_EQ(Pixel(0, y), 0u) << "row " << y;
      EXPECT_EQ(Pixel(799, y), 0u) << "row " << y;
    }
  }
  EXPECT_GT(pinched, (band.lastRow - band.firstRow) / 2);
}

TEST_F(IntroEffectsTest, RowWarpSqueezesTheWholeSnapshotRowBetweenBlackMargins) {
  for (int x = 0; x < 800; ++x) SnapshotBuffer[300 * 800 + x] = static_cast<uint32_t>(x + 1);
  FillFrame(0xFFFFFF);
  RowWarp(300, 100);
  for (int x = 0; x < 100; ++x) {
    EXPECT_EQ(Pixel(x, 300), 0u);
    EXPECT_EQ(Pixel(799 - x, 300), 0u);
  }
  // The 600 middle pixels hold the whole row: pixel k reads the snapshot at k * 800 / 600.
  for (int k = 0; k < 600; ++k) ASSERT_EQ(Pixel(100 + k, 300), static_cast<uint32_t>(k * 4 / 3 + 1)) << k;
  EXPECT_EQ(Pixel(699, 300), 799u);  // the row's right end reaches the right margin
  EXPECT_EQ(Pixel(400, 299), 0xFFFFFFu);
  // Shifts of half the width or more, and rows off the screen, change nothing.
  RowWarp(301, 400);
  RowWarp(600, 10);
  RowWarp(-1, 10);
  EXPECT_EQ(Pixel(0, 301), 0xFFFFFFu);
}

TEST_F(IntroEffectsTest, RowWarpReadsExactlyKTimes800OverWidthAtEveryShift) {
  // Widths that 800 does not divide are where a rounded step drifts a pixel ahead.
  for (int x = 0; x < 800; ++x) SnapshotBuffer[200 * 800 + x] = static_cast<uint32_t>(x + 1);
  for (int shift = 0; shift < 400; ++shift) {
    RowWarp(200, shift);
    const int w = 800 - 2 * shift;
    for (int k = 0; k < w; ++k)
      ASSERT_EQ(Pixel(shift + k, 200), static_cast<uint32_t>(k * 800 / w + 1)) << "shift " << shift << " k " << k;
  }
}

TEST_F(IntroEffectsTest, ThePinchOfALongPulseIsNegativeAndLeavesTheFrame) {
  IntroStart();
  IntroUpdate(4000);
  Intro.pulseTime = 1400;  // an update longer than a second left it above 1000
  Intro.warpBand = 4;
  TestPicture title = TestPicture::Words(800, 600, Rgb(1, 2, 3));
  IntroImages.introPicture = title.image;
  for (int32_t& phase : Intro.bandPhase) phase = 0;
  auto differing = [] {
    int n = 0;
    for (int i = 0; i < kScreenPixels; ++i) n += FrameBuffer[i] != Rgb(1, 2, 3);
    return n;
  };
  // A title everywhere, identity bands and no star colours: only a pinch could change the frame.
  IntroRender();
  EXPECT_EQ(differing(), 0);
  Intro.pulseTime = 400;
  IntroRender();
  EXPECT_GT(differing(), 0);
}

TEST_F(IntroEffectsTest, MissingOrSmallPicturesAreClippedNotOverread) {
  // Pictures a few pixels in size (or none at all) in every combination of phases.
  TestPicture start = TestPicture::Words(10, 5, Rgb(9, 9, 9));
  TestPicture title = TestPicture::Words(3, 700, Rgb(1, 1, 1));
  TestPicture stars = TestPicture::Words(7, 7, Rgb(200, 200, 200));
  TestPicture mask = TestPicture::Bytes(5, 900, 255);
  TestPicture strip = TestPicture::Words(100, 4, Rgb(5, 6, 7));
  TestPicture wrongMask = TestPicture::Words(800, 600, 0xFFFFFF);  // 32-bit where bytes were wanted
  for (int set = 0; set < 3; ++set) {
    SetUp();
    if (set == 1) {
      IntroImages.startPicture = start.image;
      IntroImages.introPicture = title.image;
      IntroImages.starColours = stars.image;
      IntroImages.revealMask = mask.image;
      IntroImages.scrollStrip = strip.image;
    } else if (set == 2) {
      IntroImages.revealMask = wrongMask.image;
    }
    IntroStart();
    FillFrame(Rgb(50, 60, 70));
    IntroRender();
    if (set == 1) {
      EXPECT_EQ(Pixel(7, 2), Rgb(8, 8, 8)) << "start picture, through the trail pass";
      EXPECT_EQ(Pixel(20, 20), Rgb(63, 45, 54)) << "beyond the start picture the frame stays";
      EXPECT_EQ(Pixel(3, 0), 0u) << "hidden by the narrow mask";
    }
    IntroUpdate(5000);
    Intro.scrollPos = 0;
    IntroRender();
    if (set == 1) {
      EXPECT_EQ(Pixel(50, 581), Rgb(5, 6, 7)) << "the strip's own rows";
      EXPECT_NE(Pixel(50, 585), Rgb(5, 6, 7)) << "below the short strip";
    }
    for (int i = 0; i < 30; ++i) {
      IntroUpdate(10);
      IntroRender();
    }
  }
}

TEST_F(IntroEffectsTest, TheFadeInStartsEachFrameFromTheStartPicture) {
  TestPicture start = TestPicture::Words(800, 600, Rgb(0, 80, 160));
  TestPicture mask = TestPicture::Bytes(800, 600, 0);
  mask.bytes[123] = 255;  // the last pixel to appear
  IntroImages.startPicture = start.image;
  IntroImages.revealMask = mask.image;
  IntroStart();
  PatternFrame();
  IntroRender();
  // Trail pass: R = B, G = R, B = G at 234/256; bands at phase 0 leave it; no star colours.
  const uint32_t shown = Rgb((160 * 234) >> 8, 0, (80 * 234) >> 8);
  int differing = 0;
  for (int i = 0; i < kScreenPixels; ++i)
    if (i != 123 && FrameBuffer[i] != shown) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(FrameBuffer[123], 0u);  // row 0 of the table is zero: still hidden
}

// A pass is drawn a stretch of rows at a time and copied to the screen as it
// goes; it must give what the effects give one after the other over the whole
// frame, on the screen as in the frame, for the fade-in and every kind of pinch.
TEST_F(IntroEffectsTest, APassDrawnAStretchAtATimeIsTheEffectsOneAfterAnother) {
  auto noise = [](uint32_t i) { return (i + 3) * 2654435761u ^ ((i * 40503u) >> 9); };
  TestPicture title = TestPicture::Words(800, 600, 0), start = TestPicture::Words(800, 600, 0);
  TestPicture colours = TestPicture::Words(800, 600, 0), strip = TestPicture::Words(1802, 20, 0);
  TestPicture mask = TestPicture::Bytes(800, 600, 0);
  for (size_t i = 0; i < title.words.size(); ++i) {
    title.words[i] = i % 5 == 0 ? noise(uint32_t(i)) & 0xFFFFFF : 0;  // mostly black: the trails show
    start.words[i] = noise(uint32_t(i) + 1);
    colours.words[i] = noise(uint32_t(i) + 2) & 0x7F7F7F;
    mask.bytes[i] = static_cast<uint8_t>(noise(uint32_t(i) + 3) >> 24);
  }
  for (size_t i = 0; i < strip.words.size(); ++i) strip.words[i] = noise(uint32_t(i) + 4) & 0xFFFFFF;
  IntroImages.introPicture = title.image;
  IntroImages.startPicture = start.image;
  IntroImages.starColours = colours.image;
  IntroImages.scrollStrip = strip.image;
  IntroImages.revealMask = mask.image;
  CheckColourTableRounding();
  constexpr WarpBand kColourBands[] = {{0, 181},   {182, 241}, {242, 303}, {304, 359},
                                       {360, 419}, {420, 456}, {457, 516}, {517, 599}};
  const struct {
    int32_t fadeLeft, warpBand, pulseTime;
  } cases[] = {{2500, 0, 0}, {0, 0, 450}, {0, 1, 300}, {0, 8, 700}};
  IntroStart();
  for (const auto& c : cases) {
    Intro.fadeLeft = c.fadeLeft;
    Intro.warpBand = c.warpBand;
    Intro.pulseTime = c.pulseTime;
    Intro.scrollPos = 977;
    const int32_t phases[kIntroBands] = {37, 150, 300, 0, 383, 128, 99, 255};
    std::copy(std::begin(phases), std::end(phases), Intro.bandPhase);
    FrameClock += 40;
    for (int i = 0; i < kScreenPixels; ++i) FrameBuffer[i] = noise(static_cast<uint32_t>(i) + FrameClock);
    const IntroState before = Intro;
    const uint32_t seed = RandomState();
    const std::vector<uint32_t> frame(FrameBuffer, FrameBuffer + kScreenPixels);

    if (c.fadeLeft != 0) CopyStartPicture();
    TitleAndTrails();
    for (int k = 0; k < kIntroBands; ++k) BandBlend(phases[k], kColourBands[k].firstRow, kColourBands[k].lastRow);
    if (c.fadeLeft != 0) {
      MaskReveal((kIntroFadeTime - c.fadeLeft) * 255 / kIntroFadeTime);
    } else {
      DrawScrollStrip(977);
      std::memcpy(SnapshotBuffer, FrameBuffer, kScreenPixels * sizeof(uint32_t));
      const int32_t amplitude = c.pulseTime < 500 ? c.pulseTime >> 2 : (1000 - c.pulseTime) >> 2;
      const WarpBand& band = WarpBandTable[c.warpBand];
      Warp(amplitude, band.firstRow, band.lastRow, c.warpBand == 0);
    }
    DrawStars();
    const std::vector<uint32_t> want(FrameBuffer, FrameBuffer + kScreenPixels);
    const uint32_t seedAfter = RandomState();

    // On the render threads too: three bands end inside stretches and bands.
    for (int32_t threads : {1, 3}) {
      ASSERT_EQ(StartRenderThreads(threads), threads);
      Intro = before;
      SeedRandom(seed);
      std::copy(frame.begin(), frame.end(), FrameBuffer);
      std::vector<uint8_t> surface(4096 * 600, 0x77);
      IntroRenderInto(surface.data(), 4096);
      SCOPED_TRACE(testing::Message() << "fadeLeft " << c.fadeLeft << ", pinch band " << c.warpBand << ", " << threads
                                      << " threads");
      ASSERT_TRUE(std::equal(want.begin(), want.end(), FrameBuffer));
      EXPECT_EQ(RandomState(), seedAfter);
      for (int row = 0; row < kScreenHeight; ++row)
        ASSERT_EQ(std::memcmp(surface.data() + row * 4096, FrameBuffer + row * kScreenWidth, 3200), 0) << "row " << row;
      EXPECT_EQ(surface[3200], 0x77);
    }
    StopRenderThreads();
  }
}

}  // namespace
