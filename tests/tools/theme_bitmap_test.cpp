// The installer pages' picture as the build writes it: its exact size and
// header, and our own BMP reader's view of it against the drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "velk/imaging/bmp.h"
#include "velk/themebitmap/theme_bitmap.h"

namespace {

using namespace velk::themebitmap;

std::uint32_t U16(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8;
}
std::uint32_t U32(const std::string& s, std::size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }

TEST(ThemeBitmap, FileIsSixteenBitBitFieldsOfTheExactSize) {
  const std::string file = ThemeBitmapFile();
  ASSERT_EQ(file.size(), 68506u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  struct Field {
    std::size_t at, bytes;
    std::uint32_t value;
    const char* name;
  };
  const Field fields[] = {
      {2, 4, 68506, "file size"},   {10, 4, 66, "pixel offset"}, {14, 4, 40, "info header size"},
      {18, 4, 117, "width"},        {22, 4, 290, "height (bottom-up)"}, {26, 2, 1, "planes"},
      {28, 2, 16, "bits"},          {30, 4, 3, "bit fields"},   {34, 4, 236 * 290, "image size"},
      {54, 4, 0xF800, "red mask"},  {58, 4, 0x07E0, "green mask"}, {62, 4, 0x001F, "blue mask"},
  };
  for (const Field& f : fields)
    EXPECT_EQ(f.bytes == 2 ? U16(file, f.at) : U32(file, f.at), f.value) << f.name;
  // Each row's two bytes of padding are zero.
  for (int row = 0; row < kHeight; ++row)
    ASSERT_EQ(U16(file, 66 + row * 236 + 234), 0u) << "row " << row;
  EXPECT_EQ(ThemeBitmapFile(), file) << "a second run wrote other bytes";
}

TEST(ThemeBitmap, ReaderSeesTheDrawingWithinOneStepOfSixteenBits) {
  const Rgb drawn = DrawTheme();
  const velk::imaging::Image read = velk::imaging::DecodeBmp(ThemeBitmapFile());
  ASSERT_EQ(read.width, kWidth);
  ASSERT_EQ(read.height, kHeight);
  ASSERT_EQ(read.rgb.size(), drawn.pixels.size());
  // One step of 5 bits (8.2) or 6 bits (4.0), plus rounding.
  const int tolerance[3] = {9, 5, 9};
  int worst = 0;
  for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
    const int difference = std::abs(int(read.rgb[i]) - int(drawn.pixels[i]));
    ASSERT_LE(difference, tolerance[i % 3]) << "pixel " << i / 3 % kWidth << "," << i / 3 / kWidth << " channel " << i % 3;
    worst = std::max(worst, difference);
  }
  EXPECT_GT(worst, 0) << "no pixel was reduced: the file is not the 16-bit picture";
}

TEST(ThemeBitmap, DrawingHoldsTheGradientAndTheMark) {
  const Rgb drawn = DrawTheme();
  auto at = [&](int x, int y, int c) { return drawn.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c]; };
  // Blue at the top left, greener at the bottom left.
  EXPECT_GT(at(2, 2, 2), at(2, 2, 1) * 2);
  EXPECT_GT(at(2, kHeight - 3, 1), at(2, 2, 1) + 40);
  // The mark's stroke is near white where the "V" meets.
  for (int c = 0; c < 3; ++c) EXPECT_GT(at(58, 110, c), 230) << "channel " << c;
}

}  // namespace
