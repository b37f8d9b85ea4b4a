// Picture types from the first bytes, the viewer palette of 8-bit screens
// and the quantizer that puts JPEG pictures on it.
#include <gtest/gtest.h>

#include <string>

#include "velk/imaging/jpeg.h"
#include "velk/imaging/palette.h"
#include "velk/imaging/picture_type.h"

namespace {

using namespace velk::imaging;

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
  for (const auto& c : cases) EXPECT_EQ(DetectPictureType(c.bytes), c.type) << c.bytes;
}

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
  system[100] = {7, 8, 9};
  const Palette q = MakeViewerPalette(system);
  EXPECT_EQ(q[3], (Rgb{1, 2, 3}));
  EXPECT_EQ(q[250], (Rgb{4, 5, 6}));
  EXPECT_EQ(q[100], p[100]);
}

TEST(ViewerPalette, NearestAndQuantized) {
  const Palette p = MakeViewerPalette();
  EXPECT_EQ(NearestIndex(p, {0, 0, 0}), 0);
  EXPECT_EQ(NearestIndex(p, {56, 54, 57}), 10);
  EXPECT_EQ(NearestIndex(p, {136, 134, 135}), 225);
  EXPECT_EQ(NearestIndex(p, {255, 255, 255}), 255);

  Image image{3, 1, {250, 0, 0, 0, 0, 0, 251, 251, 251}};
  const IndexedImage q = QuantizeToPalette(image, p);
  ASSERT_EQ(q.indices.size(), 3u);
  EXPECT_EQ(p[q.indices[0]], (Rgb{255, 0, 0}));
  EXPECT_EQ(q.indices[1], 0);
  EXPECT_EQ(p[q.indices[2]], (Rgb{250, 250, 250}));
}

}  // namespace
