// Picture types from the first bytes, the viewer palette of 8-bit screens
// and the quantizer that puts JPEG pictures on it.
#include <gtest/gtest.h>

#include <string>

#include "velk/imaging/dib.h"
#include "velk/imaging/jpeg.h"
#include "velk/imaging/palette.h"
#include "velk/imaging/picture_type.h"

namespace {

using namespace velk::imaging;

// Each case pairs the bytes a file starts with and the type DetectPictureType must report. Beside
// the full signatures there are prefixes cut short and an empty input, and each of these must come
// back unknown.
TEST(PictureType, FromFirstBytes) {
  const struct {
    std::string bytes;
    PictureType type;
  } cases[] = {
      {"BM\x36\0\0\0", kBmpPicture},
      {"GIF87a", kGif87Picture},
      {"GIF89a", kGif89Picture},
      {"GIF8", kUnknownPicture},           // byte 4 missing
      {"GIF8BM", kGif87Picture},           // GIF is tested before BMP
      {"\x89PNG\r\n\x1a\n", kPngPicture},
      {"\xFF\xD8\xFF\xE0", kJpegPicture},
      {"\xFF\xD8", kJpegPicture},
      {"B", kUnknownPicture},              // a 1-byte file
      {"", kUnknownPicture},
      {"\x89PN", kUnknownPicture},
      {"<html>", kUnknownPicture},
  };
  // Streaming c.bytes names the failing case by its input.
  for (const auto& c : cases) EXPECT_EQ(DetectPictureType(c.bytes), c.type) << c.bytes;
}

TEST(ViewerPalette, ScreenDepth) {
  // The pairs give screen bits and the expected colour depth: 1 to 4 bits give 4, 5 to 8 give 8,
  // and every depth above gives 24.
  const int cases[][2] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {15, 24}, {16, 24}, {32, 24}};
  for (const auto& c : cases) EXPECT_EQ(ViewerColourDepth(c[0]), c[1]) << c[0];
}

// The cases show the rules. Planes times bits gives bitCount, and anything above 8 becomes 24. A
// palette of 4 bytes per colour follows the 40-byte header only up to 8 bits, so 8 bits gives 40 +
// 256*4 = 1064. Rows are padded to 4 bytes, so 33 one-bit pixels take 5 bytes, rounded up to 8.
TEST(DibLayout, SizesAndRefusals) {
  const struct {
    int width, height, planes, bits;
    int bitCount;
    std::uint32_t infoSize, rowBytes, imageSize;
  } cases[] = {
      {3, 2, 1, 1, 1, 48, 4, 8},          {33, 2, 1, 1, 1, 48, 8, 16},
      {5, 3, 1, 8, 8, 1064, 8, 24},       {5, 3, 4, 1, 4, 104, 4, 12},
      {5, 3, 1, 16, 24, 40, 16, 48},      {1, 1, 1, 32, 24, 40, 4, 4},
      {4096, 4096, 1, 32, 24, 40, 12288, 50331648},
  };
  for (const auto& c : cases) {
    const auto l = MakeDibLayout(c.width, c.height, c.planes, c.bits);
    // ASSERT_TRUE ends the test before l is dereferenced when a layout that should be made is
    // refused.
    ASSERT_TRUE(l) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(l->bitCount, c.bitCount);
    EXPECT_EQ(l->infoSize, c.infoSize);
    EXPECT_EQ(l->rowBytes, c.rowBytes);
    EXPECT_EQ(l->imageSize, c.imageSize);
  }
  // Row bytes x height would pass 32 bits, or the pieces are nonsense.
  const int refused[][4] = {{65535, 65535, 1, 24}, {0x7FFFFFFF, 1, 1, 32}, {100000, 100000, 1, 1},
                            {0, 5, 1, 8},          {5, -1, 1, 8},          {5, 5, 0, 8}, {5, 5, 1, 64}};
  // Worked example for the first refusal: 65535 pixels at 3 bytes pad to 196608 bytes a row, and
  // times 65535 rows that passes 2^32.
  for (const auto& r : refused) EXPECT_FALSE(MakeDibLayout(r[0], r[1], r[2], r[3])) << r[0] << "x" << r[1];
}

// The cube has six levels per channel at indices 10 to 224, with index = 10 + r + 6g + 36b. Index
// 224 is 10 + 4 + 6*5 + 36*5, which is level 4 of red (235) and level 5 (255) of green and blue.
// The greys follow at 225 to 248.
TEST(ViewerPalette, CubeGreysAndSystemColours) {
  const Palette p = MakeViewerPalette();
  const struct {
    int index;
    Rgb colour;
  } cases[] = {
      {10, {55, 55, 55}},     {11, {115, 55, 55}},    // red varies fastest
      {16, {55, 115, 55}},    {46, {55, 55, 115}},    // then green, then blue
      {224, {235, 255, 255}}, {225, {135, 135, 135}}, // white left out; greys follow
      {248, {250, 250, 250}}, {0, {0, 0, 0}},         {9, {166, 202, 240}},
      {249, {255, 0, 0}},     {255, {255, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(p[c.index], c.colour) << "entry " << c.index;
  // Entries 0-9 and 249-255 are whatever the screen reserves.
  Palette system{};
  system[3] = {1, 2, 3};
  system[250] = {4, 5, 6};
  // Entry 100 lies inside the cube, so the value set here must not reach the result.
  system[100] = {7, 8, 9};
  const Palette q = MakeViewerPalette(system);
  EXPECT_EQ(q[3], (Rgb{1, 2, 3}));
  EXPECT_EQ(q[250], (Rgb{4, 5, 6}));
  EXPECT_EQ(q[100], p[100]);
}

TEST(ViewerPalette, NearestAndQuantized) {
  const Palette p = MakeViewerPalette();
  // Each colour sits next to its expected entry: (56,54,57) is one step off (55,55,55) at index
  // 10, and (136,134,135) is one step off grey 225.
  EXPECT_EQ(NearestIndex(p, {0, 0, 0}), 0);
  EXPECT_EQ(NearestIndex(p, {56, 54, 57}), 10);
  EXPECT_EQ(NearestIndex(p, {136, 134, 135}), 225);
  // Pure white is left out of the cube, so only the reserved entry 255 matches it exactly.
  EXPECT_EQ(NearestIndex(p, {255, 255, 255}), 255);

  // A 3x1 image at 3 bytes per pixel, holding the pixels (250,0,0), (0,0,0) and (251,251,251).
  Image image{3, 1, {250, 0, 0, 0, 0, 0, 251, 251, 251}};
  const IndexedImage q = QuantizeToPalette(image, p);
  ASSERT_EQ(q.indices.size(), 3u);
  EXPECT_EQ(p[q.indices[0]], (Rgb{255, 0, 0}));
  EXPECT_EQ(q.indices[1], 0);
  // (251,251,251) is 1 from grey (250,250,250) in each channel and 4 from white, so it takes the
  // grey.
  EXPECT_EQ(p[q.indices[2]], (Rgb{250, 250, 250}));
}

}  // namespace
