/*
 * Checks the picture readers, writers and loaders and the blend table set-up, mostly against
 * fixtures that other tools also decoded to PNM or files built byte by byte in a scratch
 * directory. The reader tests call ReadTga and ReadJpeg directly; the DataDirectoryTest cases go
 * through the data directory, so name mapping, the choice of reader, trace lines and warnings are
 * tested on the way. The data directory, the colour table and the captured messages are shared by
 * the whole process, so a capture must be alive before the call whose output it checks. The writer
 * tests close the loop by reading back what was written.
 */
#include "gfxlib/image_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/data_path.h"
#include "core/trace.h"
#include "core/warnings.h"
#include "gfx_test_support.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_writers.h"

namespace {

// The record must hold 32-bit pixels for its whole size, because the size alone decides how much
// is read. Widening the width first keeps the product out of int arithmetic.
std::vector<uint32_t> Words(const Image& image) {
  const uint32_t* words = ImageWords(image);
  return std::vector<uint32_t>(words, words + static_cast<size_t>(image.width) * image.height);
}

// One byte per pixel, so this fits kImageBytes records only: on a word image it would return just
// the first quarter of the data.
std::vector<uint8_t> Bytes(const Image& image) {
  return std::vector<uint8_t>(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
}

// Frees the pixels when the scope ends, which also covers a failed ASSERT, since that returns from
// the test body at once.
struct OwnedImage {
  Image image;
  ~OwnedImage() { ImageFree(&image); }
};

// True-colour TGA files of both origins and both depths: the words equal
// Pillow's decoding with the top byte 0 (the alpha of a 32-bit file dropped).
TEST(TgaReader, TrueColourMatchesTheWritingTool) {
  for (const char* name : {"rgb24_bottom", "rgb24_top", "rgb32_bottom", "rgb32_top"}) {
    SCOPED_TRACE(name);
    Pnm expected = ReadPnm(FixturePath(std::string(name) + ".ppm"));
    // ReadPnm answers a missing or foreign file with width 0, so this stops the test before an
    // unreadable fixture is compared.
    ASSERT_EQ(expected.width, 23);
    OwnedImage loaded;
    ASSERT_EQ(ReadTga(FixturePath(std::string(name) + ".tga").c_str(), 0, &loaded.image), 0);
    EXPECT_EQ(loaded.image.format, kImageWords);
    EXPECT_EQ(loaded.image.width, expected.width);
    EXPECT_EQ(loaded.image.height, expected.height);
    // PNM rows run from top to bottom, so equality also proves that bottom-origin files were
    // turned over while reading.
    EXPECT_EQ(Words(loaded.image), PnmWords(expected));
  }
}

TEST(TgaReader, GreyMatchesTheWritingTool) {
  for (const char* name : {"grey_bottom", "grey_top"}) {
    SCOPED_TRACE(name);
    Pnm expected = ReadPnm(FixturePath(std::string(name) + ".pgm"));
    OwnedImage loaded;
    ASSERT_EQ(ReadTga(FixturePath(std::string(name) + ".tga").c_str(), 0, &loaded.image), 0);
    EXPECT_EQ(loaded.image.format, kImageBytes);
    EXPECT_EQ(loaded.image.width, expected.width);
    EXPECT_EQ(Bytes(loaded.image), expected.samples);
    // Grey and colour-mapped pictures share kImageBytes; the missing palette is what tells a grey
    // one apart.
    EXPECT_EQ(loaded.image.planarPalette, nullptr);
  }
}

// Stored value s = 255 - index; entry s of both reversed palettes is the
// colour the writing tool shows for that pixel.
TEST(TgaReader, ColourMappedStoresInvertedIndicesAndReversedPalettes) {
  for (const char* name : {"mapped_bottom", "mapped_top"}) {
    SCOPED_TRACE(name);
    Pnm indices = ReadPnm(FixturePath(std::string(name) + "_index.pgm"));
    Pnm colours = ReadPnm(FixturePath(std::string(name) + ".ppm"));
    OwnedImage loaded;
    ASSERT_EQ(ReadTga(FixturePath(std::string(name) + ".tga").c_str(), 0, &loaded.image), 0);
    const Image& image = loaded.image;
    EXPECT_EQ(image.format, kImageBytes);
    // The pixel count has to agree before the loop, which indexes the image by the fixture's
    // length.
    ASSERT_EQ(image.width * image.height, static_cast<int>(indices.samples.size()));
    ASSERT_NE(image.planarPalette, nullptr);
    ASSERT_NE(image.packedPalette, nullptr);
    for (size_t i = 0; i < indices.samples.size(); ++i) {
      uint8_t s = image.pixels[i];
      // Index 3, for example, must be stored as 252, and its colour is then looked up at entry 252
      // of both palettes. Only entries that some pixel uses are checked.
      ASSERT_EQ(s, 255 - indices.samples[i]) << "pixel " << i;
      const uint8_t* rgb = &colours.samples[3 * i];
      // The packed palette holds red, green, blue triples, so entry s starts at byte 3 * s.
      ASSERT_EQ(image.packedPalette[3 * s], rgb[0]);
      ASSERT_EQ(image.packedPalette[3 * s + 1], rgb[1]);
      ASSERT_EQ(image.packedPalette[3 * s + 2], rgb[2]);
      // The planar palette is three runs of 256 bytes in the order blue, green, red, hence the
      // offsets 0, 256 and 512 and the reversed sample order.
      ASSERT_EQ(image.planarPalette[s], rgb[2]);
      ASSERT_EQ(image.planarPalette[256 + s], rgb[1]);
      ASSERT_EQ(image.planarPalette[512 + s], rgb[0]);
    }
  }
}

TEST(TgaReader, ReadsAnImageAtAnOffsetInsideALargerFile) {
  ScratchDirectory scratch("gfx-offset");
  // The filler in front is not a TGA header, so the load only works if header and pixels are both
  // taken relative to the given offset.
  std::vector<uint8_t> bytes(37, 0xAB);
  std::vector<uint8_t> tga = ReadBytes(FixturePath("rgb24_top.tga"));
  bytes.insert(bytes.end(), tga.begin(), tga.end());
  WriteBytes(scratch.File("pack.bin"), bytes);
  OwnedImage loaded;
  ASSERT_EQ(ReadTga(scratch.File("pack.bin").c_str(), 37, &loaded.image), 0);
  EXPECT_EQ(Words(loaded.image), PnmWords(ReadPnm(FixturePath("rgb24_top.ppm"))));
}

// libjpeg's fancy upsampling is off: the colour file has 2x2 chroma
// subsampling, so the pixels only match a decoder that also turned it off.
TEST(JpegReader, ColourAndGreyMatchTheWritingTool) {
  OwnedImage colour;
  // Success is 1 here, whereas ReadTga answers 0 for success; the two results must not be tested
  // alike.
  ASSERT_EQ(ReadJpeg(FixturePath("colour.jpg").c_str(), 0, &colour.image), 1);
  EXPECT_EQ(colour.image.format, kImageWords);
  EXPECT_EQ(colour.image.width, 23);
  EXPECT_EQ(colour.image.height, 17);
  EXPECT_EQ(Words(colour.image), PnmWords(ReadPnm(FixturePath("colour_jpg.ppm"))));

  OwnedImage grey;
  ASSERT_EQ(ReadJpeg(FixturePath("grey.jpg").c_str(), 0, &grey.image), 1);
  EXPECT_EQ(grey.image.format, kImageBytes);
  EXPECT_EQ(Bytes(grey.image), ReadPnm(FixturePath("grey_jpg.pgm")).samples);
}

// Gives each test an empty data directory of its own. GoogleTest builds a new fixture object per
// test and runs TearDown before destroying it, so the global setting is changed before scratch_
// deletes the directory it named.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDataDirectory(scratch_.Path()); }
  void TearDown() override { SetDataDirectory(""); }
  // Copies a fixture to a path below the data directory, creating the folders on the way. The
  // target may have another ending than the fixture, which lets a test separate a file's name from
  // its content.
  void Place(const std::string& fixture, const std::string& relative) {
    std::filesystem::path target = std::filesystem::path(scratch_.Path()) / relative;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(FixturePath(fixture), target, std::filesystem::copy_options::overwrite_existing);
  }
  ScratchDirectory scratch_{"gfx-data"};
};

// The reader is chosen by the lower-cased name's last three characters; the
// file is "DAT\" + that name, found whatever the case of the stored file.
TEST_F(DataDirectoryTest, LoadImageChoosesTheReaderByTheNameEnding) {
  // The copies are named to mislead: "photo.jpeg" ends in "peg", "picturetga" has no dot, and
  // "shot.bmp" holds a valid TGA that must still not be read.
  Place("colour.jpg", "photo.jpeg");
  Place("rgb24_top.tga", "level1/static.tga");
  Place("grey_top.tga", "picturetga");
  Place("rgb24_top.tga", "Intro/Title.TGA");
  Place("rgb24_top.tga", "shot.bmp");
  struct Case {
    const char* name;
    int format;
  } cases[] = {{"Photo.JPEG", kImageWords},
               {"LEVEL1\\Static.tga", kImageWords},
               {"pictureTGA", kImageBytes},
               {"intro\\title.tga", kImageWords}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture trace;
    OwnedImage loaded;
    LoadImage(c.name, &loaded.image);
    EXPECT_EQ(loaded.image.format, c.format);
    EXPECT_EQ(loaded.image.width, 23);
    EXPECT_NE(loaded.image.pixels, nullptr);
    EXPECT_TRUE(trace.Lines().empty());
  }
  TraceCapture trace;
  Image untouched;
  // The 5 is a marker: a name ending without a reader must leave the record exactly as it was, and
  // without a trace line.
  untouched.width = 5;
  LoadImage("shot.bmp", &untouched);
  EXPECT_EQ(untouched.width, 5);
  EXPECT_EQ(untouched.pixels, nullptr);
  EXPECT_TRUE(trace.Lines().empty());
}

TEST_F(DataDirectoryTest, AbsolutePathsOpenUnchangedAndMissingFilesAreTraced) {
  OwnedImage loaded;
  LoadImage(FixturePath("grey_bottom.tga").c_str(), &loaded.image);
  EXPECT_EQ(loaded.image.format, kImageBytes);

  TraceCapture trace;
  Image missing;
  LoadImage("Nowhere\\Gone.tga", &missing);
  // The trace repeats the name as the caller wrote it, with its case and backslash, not the path
  // it was mapped to.
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"FILEREAD ERROR: Nowhere\\Gone.tga"});
  EXPECT_EQ(missing.pixels, nullptr);
  EXPECT_EQ(OpenDataFile("gone.dat"), -1);
}

TEST_F(DataDirectoryTest, GfxInitLoadsAndMirrorsTheColourTable) {
  // Blend rows that give a value back, and star rows of anything.
  std::vector<uint8_t> file(65536);
  // Rows 0 to 127 hold the weighted values, row = weight and column = channel value, which is what
  // keeps GfxInit from warning. The remaining rows are a plain pattern that only has to arrive
  // unchanged.
  for (size_t i = 0; i < file.size(); ++i)
    file[i] = i < 128 * 256 ? static_cast<uint8_t>(RoundedWeight(i % 256, static_cast<int>(i / 256)))
                            : static_cast<uint8_t>(i * 7 + i / 256);
  WriteBytes(scratch_.File("COLTAB.DAT"), file);
  TraceCapture trace;
  {
    // Each capture has a block of its own, so the warnings of one GfxInit are not counted with
    // those of the next.
    WarningCapture warnings;
    GfxInit();
    EXPECT_TRUE(warnings.Lines().empty());
  }
  EXPECT_TRUE(trace.Contains("> gfxlib < init"));
  ASSERT_NE(ColourTable, nullptr);
  EXPECT_EQ(std::memcmp(ColourTable, file.data(), file.size()), 0);
  // The file supplies rows 0 to 255 only; the 128 after them are built from the first half in
  // reverse, so row 256 equals row 127 and row 383 equals row 0.
  for (int k = 0; k < 128; ++k) ASSERT_EQ(std::memcmp(ColourRow(256 + k), ColourRow(127 - k), 256), 0) << k;
  EXPECT_EQ(RowOffsetTable[0], 0);
  EXPECT_EQ(RowOffsetTable[599], 599 * 800);
  // The offsets go on far beyond the 600 screen rows, in steps of 800 words: the last one is 2047
  // * 800 = 1637600.
  EXPECT_EQ(RowOffsetTable[2047], 2047 * 800);

  // A short file leaves the rest of rows 0..255 zero; no file leaves all of it zero.
  WriteBytes(scratch_.File("COLTAB.DAT"), std::vector<uint8_t>(file.begin(), file.begin() + 300));
  {
    WarningCapture warnings;
    GfxInit();
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_EQ(warnings.Lines()[0], "data file " + scratch_.File("COLTAB.DAT") + ": cut short (300 of 65536 bytes)");
  }
  // 300 bytes are row 0 and the first 44 columns of row 1, so byte 299 is the last from the file
  // and byte 300 the first that must be zero.
  EXPECT_EQ(ColourTable[299], file[299]);
  EXPECT_EQ(ColourTable[300], 0);
  // Mirroring runs on a short table too: row 383 copies row 0, which the file still covers, while
  // row 256 copies row 127, which lies beyond the cut.
  EXPECT_EQ(ColourRow(383)[44], file[44]);
  EXPECT_EQ(ColourRow(256)[0], 0);
  std::filesystem::remove(scratch_.File("COLTAB.DAT"));
  {
    WarningCapture warnings;
    GfxInit();
    EXPECT_TRUE(warnings.Mentions("data file missing: ")) << (warnings.Lines().empty() ? "" : warnings.Lines()[0]);
  }
  // The table was filled by the earlier calls, so this also proves that a failed load clears the
  // old contents, mirrored rows included.
  for (int i = 0; i < kColourTableRows * 256; ++i) ASSERT_EQ(ColourTable[i], 0) << i;
}

// A table of the right size that cannot blend is said once, as a short one
// is: the game's own and any table whose blend rows give a value back pass.
TEST_F(DataDirectoryTest, AColourTableThatCannotBlendIsTold) {
  std::vector<uint8_t> rounded(65536), truncated(65536), noise(65536);
  for (size_t i = 0; i < rounded.size(); ++i) {
    // The weight wraps at 128, so in the first two tables rows 128 to 255 repeat rows 0 to 127.
    const int c = static_cast<int>(i % 256), w = static_cast<int>(i / 256) % 128;
    rounded[i] = static_cast<uint8_t>(RoundedWeight(c, w));
    // Rounding down can lose one step: for value 255, weights 64 and 63 give 128 + 126 = 254. Such
    // a table must still pass.
    truncated[i] = static_cast<uint8_t>(c * w / 127);
    // In this pattern value 0 reads 0 in row 0 and 127 in row 127, a sum of 127 where 0 should
    // come back; that is the "0 to 127" of the expected warning.
    noise[i] = static_cast<uint8_t>(i * 7 + i / 256);
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"the game's own", rounded, ""},
      {"rounded down", truncated, ""},
      {"all zero", std::vector<uint8_t>(65536, 0), "all zero: the title, the stars and every blend stay black"},
      {"noise", noise, "not a colour table: rows 0 and 127 blend 0 to 127"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(scratch_.File("coltab.dat"), c.bytes);
    WarningCapture warnings;
    GfxInit();
    // The second call meets the same file again and must not add a second line.
    GfxInit();
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines()[0];
    } else {
      ASSERT_EQ(warnings.Lines().size(), 1u);
      // rfind with position 0 tests for a prefix, so the table needs only the start of each
      // message.
      EXPECT_EQ(warnings.Lines()[0].rfind("data file " + scratch_.File("coltab.dat") + ": " + c.warning, 0), 0u)
          << warnings.Lines()[0];
    }
  }
}

// A readable picture that is not what its description says is said once, by
// its path and what is wrong, and stays loaded as it is for the drawers,
// which take only their own pixel kind and clip to the picture's size.
TEST_F(DataDirectoryTest, PicturesOfTheWrongSizeOrKindAreToldOnce) {
  // The size is exact when the fifth value is true and a minimum when it is false: a 9 x 6 title
  // is refused, a 30 x 2 band is accepted.
  constexpr DataFile kTitle{"intro/title.tga", DataKind::kTgaColour, 8, 6, true};
  constexpr DataFile kMask{"intro/mask.tga", DataKind::kTgaGrey, 8, 6, true};
  constexpr DataFile kBand{"band.tga", DataKind::kTgaColour, 10, 2, false};
  // The last flag mixes the two rules: the width must match exactly, while the rows are a minimum.
  constexpr DataFile kSky{"sky.tga", DataKind::kTgaColour, 16, 4, false, 0, 0, 1, false, true};
  // Two frames of 4 x 3 and a mask frame make the 9 rows; a 4 x 6 file has the frames but no mask.
  constexpr DataFile kLift{"lift.tga", DataKind::kTgaColour, 4, 9, true, 4, 3, 2, true};
  struct Case {
    const char* what;
    const DataFile& file;
    int width, height;
    TgaLayout layout;  // kTgaTrueColour32 here: the colour-mapped fixture instead
    const char* warning;
  };
  const Case cases[] = {
      {"as described", kTitle, 8, 6, kTgaTrueColour24, ""},
      {"1 x 1", kTitle, 1, 1, kTgaTrueColour24, "1 x 1, must be 8 x 6"},
      {"half", kTitle, 4, 3, kTgaTrueColour24, "4 x 3, must be 8 x 6"},
      {"larger", kTitle, 9, 6, kTgaTrueColour24, "9 x 6, must be 8 x 6"},
      {"grey for colour", kTitle, 8, 6, kTgaGrey8,
       "a grey TGA (type 3), the game draws only 24-bit colour (type 2) here: the picture stays black"},
      {"colour for grey", kMask, 8, 6, kTgaTrueColour24,
       "a colour TGA (type 2), the game reads only 8-bit grey (type 3) here: the picture goes unused"},
      {"colour-mapped for grey", kMask, 23, 17, kTgaTrueColour32, "a colour-mapped TGA (type 1), the game reads"},
      {"at least, and more", kBand, 30, 2, kTgaTrueColour24, ""},
      {"at least, and less", kBand, 9, 2, kTgaTrueColour24, "9 x 2, must be at least 10 x 2"},
      {"a sky of more rows", kSky, 16, 5, kTgaTrueColour24, ""},
      {"a sky too wide", kSky, 17, 4, kTgaTrueColour24, "17 x 4, must be 16 wide with at least 4 rows"},
      {"a strip without its mask", kLift, 4, 6, kTgaTrueColour24,
       "4 x 6, must be 4 x 9 (2 frames of 4 x 3 and a mask frame)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = scratch_.File(c.file.name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The layout is only a mark here: the fixture is copied as it is and the row's width and
    // height go unused. Its 23 x 17 is not the described 8 x 6 either, so the case also shows that
    // the wrong kind is reported first.
    if (c.layout == kTgaTrueColour32) {
      std::filesystem::copy_file(FixturePath("mapped_bottom.tga"), path,
                                 std::filesystem::copy_options::overwrite_existing);
    } else {
      // One word per pixel is more than a grey picture needs, so the same buffer serves both
      // formats.
      std::vector<uint32_t> words(static_cast<size_t>(c.width) * c.height, 0x00406080);
      // The record borrows the vector's memory, so it must not be an OwnedImage, whose destructor
      // would free it.
      Image picture{c.layout == kTgaGrey8 ? uint8_t{1} : uint8_t{2}, c.width, c.height,
                    reinterpret_cast<uint8_t*>(words.data())};
      ASSERT_TRUE(WriteTga(path, picture, c.layout));
    }
    WarningCapture warnings;
    OwnedImage image, again;
    LoadDataImage(c.file, &image.image);
    // A second load into another record gives the once-only rule something to suppress; the count
    // below must stay at one.
    LoadDataImage(c.file, &again.image);
    // A warning does not reject the picture: its pixels are there even in the cases that complain.
    EXPECT_NE(image.image.pixels, nullptr);
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines()[0];
      continue;
    }
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_EQ(warnings.Lines()[0].rfind("data file " + MapDataPath(path) + ": " + c.warning, 0), 0u)
        << warnings.Lines()[0];
  }
}

// A damaged file of any kind: the reader answers failure, LoadImage traces
// it, and the record stays empty, so no drawer can read past its pixels.
TEST_F(DataDirectoryTest, BadFilesGiveATraceAndAnEmptyImage) {
  std::vector<uint8_t> tga24 = ReadBytes(FixturePath("rgb24_bottom.tga"));
  std::vector<uint8_t> mapped = ReadBytes(FixturePath("mapped_bottom.tga"));
  std::vector<uint8_t> jpeg = ReadBytes(FixturePath("colour.jpg"));
  // Takes the bytes by value, so the fixture stays intact for the following cases. The position
  // and all values must lie inside the buffer, as nothing is appended.
  auto patched = [](std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) bytes[at++] = v;
    return bytes;
  };
  // The size may not exceed the buffer, since the end iterator is formed without a check.
  auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size));
  };
  size_t sof = 0;
  while (sof + 1 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) ++sof;
  // In a JPEG the baseline frame header starts with FF C0, followed by two length bytes and the
  // precision; height and width then take the four bytes from sof + 5. This makes sure the marker
  // was found and that the patch for "huge.jpg" stays inside the file.
  ASSERT_LT(sof + 9, jpeg.size());
  std::vector<uint8_t> garbledJpeg = jpeg;
  // The first 20 bytes are kept so that the file still starts like a JPEG and the decoder fails
  // later, on the content.
  for (size_t i = 20; i < garbledJpeg.size(); ++i) garbledJpeg[i] = static_cast<uint8_t>(i * 31);
  struct Case {
    const char* name;
    // The sizes count an 18-byte TGA header. The 23 x 17 colour file needs 18 + 1173 = 1191 bytes,
    // so "pixels_cut" lacks just the last one. The mapped file has 768 palette bytes and then 391
    // indices, so its two cuts fall in the palette and in the indices. Patches at 12 overwrite
    // width and height, low byte first: 0x01, 0x40 is 16385.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty.tga", {}},
      {"header_cut.tga", cut(tga24, 10)},
      {"pixels_cut.tga", cut(tga24, 18 + 23 * 17 * 3 - 1)},
      {"zero_width.tga", patched(tga24, 12, {0, 0})},
      {"too_wide.tga", patched(tga24, 12, {0x01, 0x40})},  // 16385 columns
      {"overflowing.tga", patched(tga24, 12, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"sixteen_bit.tga", patched(tga24, 16, {16})},
      {"short_map.tga", patched(mapped, 5, {16, 0})},  // 16 entries, not 256
      {"map_cut.tga", cut(mapped, 18 + 500)},
      {"mapped_pixels_cut.tga", cut(mapped, 18 + 768 + 100)},
      {"truncated.jpg", ReadBytes(FixturePath("truncated.jpg"))},
      {"cmyk.jpg", ReadBytes(FixturePath("cmyk.jpg"))},
      {"garbled.jpg", garbledJpeg},
      {"huge.jpg", patched(jpeg, sof + 5, {0xEA, 0x60, 0xEA, 0x60})},  // 60000 x 60000
      {"not_a.jpg", cut(tga24, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(scratch_.File(c.name), c.bytes);
    TraceCapture trace;
    Image image;
    LoadImage(c.name, &image);
    EXPECT_TRUE(trace.Contains(std::string("FILEREAD ERROR: ") + c.name));
    EXPECT_EQ(image.pixels, nullptr);
    // A size left behind without pixels would mislead a caller, so a failed load must leave both
    // dimensions at zero even when the header was readable.
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.planarPalette, nullptr);
  }
}

// A TGA type without a reader (run-length, black and white, no image data)
// is no failure: the record takes the header's size, keeps its format and
// holds no pixels, not even those of an earlier load, so nothing draws it.
TEST_F(DataDirectoryTest, OtherTgaTypesGiveTheirSizeAndNoPixels) {
  std::vector<uint8_t> tga24 = ReadBytes(FixturePath("rgb24_bottom.tga"));
  for (uint8_t type : {uint8_t{0}, uint8_t{9}, uint8_t{10}, uint8_t{11}, uint8_t{32}}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<uint8_t> bytes = tga24;
    // Byte 2 of a TGA header is the image type; the rest of the file stays a valid 24-bit picture,
    // so the type alone decides the outcome.
    bytes[2] = type;
    WriteBytes(scratch_.File("other.tga"), bytes);
    OwnedImage image;
    // Loading a good picture first gives the record pixels and a format, so that stale pixels
    // would be noticed.
    ASSERT_EQ(ReadTga(FixturePath("rgb24_top.tga").c_str(), 0, &image.image), 0);
    uint8_t* earlier = image.image.pixels;
    TraceCapture trace;
    WarningCapture warnings;
    LoadImage("Other.TGA", &image.image);
    EXPECT_TRUE(trace.Lines().empty());
    ASSERT_EQ(warnings.Lines().size(), 1u) << "a picture that stays empty is said like any bad file";
    EXPECT_NE(warnings.Lines()[0].find("other.tga: a TGA type the game does not read"), std::string::npos)
        << warnings.Lines()[0];
    EXPECT_EQ(image.image.width, 23);
    EXPECT_EQ(image.image.height, 17);
    // The format is still that of the earlier load, so it does not prove that there are pixels;
    // HasWordPixels has to look at the pointer as well.
    EXPECT_EQ(image.image.format, kImageWords);
    EXPECT_EQ(image.image.pixels, nullptr);
    EXPECT_FALSE(HasWordPixels(image.image));
    // The load cleared the record's pointer without freeing the block, so the saved pointer is the
    // only way left to release it.
    std::free(earlier);
    Image fresh;
    // A direct call answers 0, success, even though no pixels arrive: callers must check the
    // pixels and not only the result.
    EXPECT_EQ(ReadTga(scratch_.File("other.tga").c_str(), 0, &fresh), 0);
    EXPECT_EQ(fresh.width, 23);
    EXPECT_EQ(fresh.pixels, nullptr);
  }
}

TEST(ImageMemory, ImageCreateReplacesPixelsWithBlack) {
  OwnedImage image;
  ASSERT_EQ(ReadTga(FixturePath("rgb24_top.tga").c_str(), 0, &image.image), 0);
  // The record already owns a 23 x 17 picture, so the new size and the black words below can only
  // come from a new buffer.
  ImageCreate(&image.image, 640, 3);
  EXPECT_EQ(image.image.format, kImageWords);
  EXPECT_EQ(image.image.width, 640);
  EXPECT_EQ(image.image.height, 3);
  ASSERT_TRUE(HasWordPixels(image.image));
  for (uint32_t word : Words(image.image)) ASSERT_EQ(word, 0u);

  // A negative width must leave the record without drawable pixels, including those of the 640 x 3
  // picture before it.
  ImageCreate(&image.image, -4, 10);
  EXPECT_FALSE(HasWordPixels(image.image));
}

TEST(ImageMemory, FailedAllocationIsTracedAndStoresNone) {
  TraceCapture trace;
  // Starts as some non-null address, never to be freed, so that the null below must have been
  // stored by the failed call.
  void* block = &trace;
  AllocZeroed(&block, size_t{1} << 62);
  EXPECT_EQ(block, nullptr);
  // The request was 2^62 bytes, yet the trace shows 0; the low 32 bits of that number are all
  // zero.
  EXPECT_TRUE(trace.Contains("ALLOC_MEM ERROR [size:0]"));
  AllocZeroed(&block, 64);
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(static_cast<uint8_t*>(block)[i], 0);
  std::free(block);
}

// Our TGA writer is read back by our reader: both orientations of the pixel
// order and every layout survive the trip.
TEST(ImageWriters, TgaRoundTripsEveryLayout) {
  ScratchDirectory scratch("gfx-write");
  OwnedImage colour;
  ImageCreate(&colour.image, 5, 3);
  // The three channels differ in every pixel, so swapped channels would show, and odd pixels also
  // carry 0x7F in the top byte. Pixel 1 is 0x7F020406 and must come back as 0x00020406 from both
  // layouts.
  for (int i = 0; i < 15; ++i) ImageWords(colour.image)[i] = 0x7F000000u * (i & 1) | (0x010203u * (i + 1));
  for (TgaLayout layout : {kTgaTrueColour24, kTgaTrueColour32}) {
    ASSERT_TRUE(WriteTga(scratch.File("c.tga"), colour.image, layout));
    std::vector<uint8_t> bytes = ReadBytes(scratch.File("c.tga"));
    // The layout's value is its bits per pixel, so the files are 18 + 15 * 3 = 63 and 18 + 15 * 4
    // = 78 bytes. The exact size also rules out padding after the 15-byte rows.
    EXPECT_EQ(bytes.size(), 18u + 15u * (layout / 8));
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[16], layout);
    OwnedImage back;
    ASSERT_EQ(ReadTga(scratch.File("c.tga").c_str(), 0, &back.image), 0);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(ImageWords(back.image)[i], ImageWords(colour.image)[i] & 0xFFFFFF);
  }
  OwnedImage grey;
  ASSERT_EQ(ReadTga(FixturePath("grey_top.tga").c_str(), 0, &grey.image), 0);
  ASSERT_TRUE(WriteTga(scratch.File("g.tga"), grey.image, kTgaGrey8));
  OwnedImage back;
  ASSERT_EQ(ReadTga(scratch.File("g.tga").c_str(), 0, &back.image), 0);
  EXPECT_EQ(Bytes(back.image), Bytes(grey.image));
  // A layout that does not fit the image's pixels is refused.
  EXPECT_FALSE(WriteTga(scratch.File("x.tga"), grey.image, kTgaTrueColour24));
  // A default record has no pixels, so it is refused even though the layout is a valid one.
  EXPECT_FALSE(WriteTga(scratch.File("x.tga"), Image{}, kTgaGrey8));
}

TEST(ImageWriters, PngHoldsTheWordsAsRgb) {
  ScratchDirectory scratch("gfx-png");
  // The fourth word has a top byte of 0xAA, which must vanish: the file stores 12 34 56 for it.
  const uint32_t words[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xAA123456, 0x00FFFFFF, 0};
  ASSERT_TRUE(WritePng(scratch.File("w.png"), words, 3, 2));
  png_image png;
  std::memset(&png, 0, sizeof png);
  // libpng's simplified interface needs a zeroed structure with the version set before the first
  // call.
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, scratch.File("w.png").c_str()));
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  // The format is chosen after the header was read and before the buffer is sized, because
  // PNG_IMAGE_SIZE depends on both: 3 * 2 pixels of 3 bytes are 18.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 255, 255, 255, 0, 0, 0}));
  // The writer does not create folders; a path in a missing one makes it answer false.
  EXPECT_FALSE(WritePng(scratch.File("nowhere/w.png"), words, 3, 2));
}

}  // namespace
