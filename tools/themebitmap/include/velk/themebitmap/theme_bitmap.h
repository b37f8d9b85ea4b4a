#pragma once
// The picture at the left of the installer's pages, drawn from code by the
// build: a blue gradient with the product's mark (a "V" over a resistor on a
// circuit board), written as a Windows bitmap file.
//
// The file is 68,506 bytes: 117 x 290 pixels at 16 bits (5-6-5 bit fields),
// so it fits, centred, the pages' picture panel (136 wide, 316 high above
// the buttons) at the size of the driver's default picture.
//
//   offset  size    field
//   0       14      file header: "BM", file size, 0, 0, offset of the pixels (66)
//   14      40      info header: 40, width, height (bottom-up), 1 plane,
//                   16 bits, bit fields (3), image size, 2835 x 2835 px/m, 0, 0
//   54      12      the red, green and blue masks: F800, 07E0, 001F
//   66      68,440  290 rows from the bottom, each 117 x 2 bytes + 2 of padding
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velk::themebitmap {

inline constexpr int kWidth = 117;
inline constexpr int kHeight = 290;
inline constexpr std::size_t kFileSize = 68506;

// 8-bit RGB pixels, rows from the top, no padding.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The picture at full colour depth, before it is reduced to 16 bits.
Rgb DrawTheme();

// A bitmap file of the pixels at 16 bits (5-6-5 bit fields), reduced with an
// ordered dither so the gradient shows no bands.
std::string EncodeBmp565(const Rgb& picture);

// The whole file: EncodeBmp565(DrawTheme()); the same bytes on every run.
std::string ThemeBitmapFile();

}  // namespace velk::themebitmap
