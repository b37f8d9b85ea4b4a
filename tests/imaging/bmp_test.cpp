// The BMP reader: each pixel layout it reads, and the header checks that
// refuse damaged files before anything is read outside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velk/imaging/bmp.h"
#include "velk/test/fuzz_entry.h"

// The cases below name only the fields they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using velk::imaging::BmpError;
using velk::imaging::DecodeBmp;

// Appends the low 16 bits of v, low byte first; any higher bits are dropped.
void Put16(std::string& s, std::uint32_t v) { s += {static_cast<char>(v), static_cast<char>(v >> 8)}; }
// The comma operator runs the two halves in order, so 0x00012345 goes out as 45 23 01 00.
void Put32(std::string& s, std::uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// Builds a whole BMP file from its fields. The defaults are a 3 x 2, 24-bit, uncompressed picture
// with a 40-byte header, and each case sets only the fields it changes.
struct Bmp {
  int headerSize = 40;
  std::int32_t width = 3, height = 2;
  int planes = 1, bits = 24;
  std::uint32_t compression = 0, colours = 0;
  std::vector<std::uint32_t> table;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;  // after a 40-byte header
  std::string pixels;
  // Any value from 0 up is written as the offset as it stands, so a case can point it past the end
  // of the file or into the header.
  std::int64_t offBits = -1;  // -1: where the pixels are

  std::string Bytes() const {
    std::string h;
    // The 12-byte header has 16-bit width and height fields and no compression or colour-count
    // fields.
    if (headerSize == 12) {
      Put32(h, 12), Put16(h, width), Put16(h, height), Put16(h, planes), Put16(h, bits);
    } else {
      Put32(h, headerSize), Put32(h, width), Put32(h, height), Put16(h, planes), Put16(h, bits);
      // Then come compression, image size, two resolutions, colours used and colours important.
      // That makes 4+4+4+2+2 + 6*4 = 40 bytes, with zeros where no member exists.
      Put32(h, compression), Put32(h, 0), Put32(h, 0), Put32(h, 0), Put32(h, colours), Put32(h, 0);
      // A larger declared size, such as 44, is padded out with zero bytes.
      h.resize(headerSize, '\0');
    }
    for (std::uint32_t m : masks) Put32(h, m);
    for (std::uint32_t c : table) {
      // Entries go out blue, green, red. Each gets a zero fourth byte, except after the 12-byte
      // header.
      h += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
      if (headerSize != 12) h.push_back('\0');
    }
    std::string s = "BM";
    // The pixels start after the 14-byte file header and all of h: 14 + 40 = 54 for the defaults.
    const std::size_t at = 14 + h.size();
    Put32(s, static_cast<std::uint32_t>(at + pixels.size()));
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(offBits >= 0 ? offBits : at));
    return s + h + pixels;
  }
};

// RGB bytes of pixels given as 0xRRGGBB, rows from the top.
std::vector<std::uint8_t> Rgb(std::initializer_list<std::uint32_t> pixels) {
  std::vector<std::uint8_t> v;
  for (std::uint32_t p : pixels) v.insert(v.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
  return v;
}

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0, W = 0xFFFFFF;
// kPad3 brings a 9-byte row of three 24-bit pixels up to 12 bytes, a multiple of four.
const std::string kPad1(1, '\0'), kPad3(3, '\0');

// Rows are stored bottom-up unless height is negative, and each row is padded to four bytes. In "1
// bit" the first stored row, 0xA0 (top bits 101), is the bottom row W K W, and 0x40 gives the top
// row K W K. In "RLE8 run too long" the run of 9 fills the bottom row with B and stops at 3. The
// delta 0 2 1 0 then moves one pixel right, so the run of two G leaves top-row pixel 0 at index 0,
// which is R.
TEST(Bmp, PixelLayouts) {
  const std::vector<std::uint32_t> rgbk = {R, G, B, K};
  const struct {
    const char* name;
    Bmp bmp;
    std::vector<std::uint8_t> rgb;  // 3 x 2, top row first
  } cases[] = {
      {"1 bit", {.bits = 1, .table = {K, W}, .pixels = std::string("\xA0\0\0\0\x40\0\0\0", 8)}, Rgb({K, W, K, W, K, W})},
      {"4 bits", {.bits = 4, .table = rgbk, .pixels = std::string("\x12\x30\0\0\x01\x20\0\0", 8)},
       Rgb({R, G, B, G, B, K})},
      {"8 bits, 4 colours", {.bits = 8, .colours = 4, .table = rgbk, .pixels = std::string("\3\2\1\0\0\1\2\0", 8)},
       Rgb({R, G, B, K, B, G})},
      {"24 bits top-down",
       {.height = -2, .pixels = std::string("\0\0\xFF\0\xFF\0\xFF\0\0", 9) + kPad3 + std::string(9, '\xFF') + kPad3},
       Rgb({R, G, B, W, W, W})},
      {"32 bits", {.height = 1, .bits = 32, .pixels = std::string("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0", 12)},
       Rgb({R, G, B})},
      {"16 bits, 5-5-5", {.height = 1, .bits = 16, .pixels = std::string("\0\x7C\xE0\x03\x1F\0", 6) + std::string(2, '\0')},
       Rgb({R, G, B})},
      {"16 bits, 5-6-5 fields",
       {.height = 1, .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = std::string("\0\xF8\xE0\x07\x1F\0", 6) + std::string(2, '\0')},
       Rgb({R, G, B})},
      {"old 12-byte header", {.headerSize = 12, .height = 1, .bits = 8, .table = rgbk, .pixels = std::string("\2\1\0\0", 4)},
       Rgb({B, G, R})},
      // RLE8: runs of 2 and 1, end of line, a literal of 3 (padded), end of bitmap.
      {"RLE8", {.bits = 8, .compression = 1, .table = rgbk, .pixels = std::string("\2\1\1\2\0\0\0\3\3\0\2\0\0\1", 14)},
       Rgb({K, R, B, G, G, B})},
      {"RLE4", {.bits = 4, .compression = 2, .table = rgbk, .pixels = std::string("\3\x12\0\0\0\3\x30\x20\0\1", 10)},
       Rgb({K, R, B, G, B, G})},
      // A run past the row's end is cut there; a move right by 1 leaves
      // colour 0 behind.
      {"RLE8 run too long, move", {.bits = 8, .compression = 1, .table = rgbk,
                                   .pixels = std::string("\x09\2\0\0\0\2\1\0\2\1\0\1", 12)},
       Rgb({R, G, G, B, B, B})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    velk::imaging::Image image;
    // ASSERT_NO_THROW leaves the whole test on a throw, so the cases after a failing one do not
    // run.
    ASSERT_NO_THROW(image = DecodeBmp(c.bmp.Bytes()));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.rgb, c.rgb);
  }
}

// Three indices per row, padded to 4 bytes, over 2 rows gives 8 bytes of index 1.
TEST(Bmp, DamagedHeadersAreRefused) {
  const Bmp good{.bits = 8, .table = {R, G}, .pixels = std::string(8, '\1')};
  // The unchanged file must decode, so each refusal below comes from its case's one change.
  ASSERT_NO_THROW(DecodeBmp(good.Bytes()));
  // Each variant is built from a copy of good, so sizes and the pixel offset follow the change
  // unless the case sets offBits itself.
  const auto with = [&](auto change) {
    Bmp b = good;
    change(b);
    return b.Bytes();
  };
  // A 30-byte cut ends inside the 40-byte header that starts at byte 14. Dropping the last byte
  // leaves the pixels one byte short.
  const std::string whole = good.Bytes();
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a 1-byte file", "B"},
      {"signature only", "BM"},
      {"cut in the header", whole.substr(0, 30)},
      {"cut in the pixels", whole.substr(0, whole.size() - 1)},
      {"unknown header size", with([](Bmp& b) { b.headerSize = 44; })},
      {"bit count 7", with([](Bmp& b) { b.bits = 7; })},
      {"bit count 0", with([](Bmp& b) { b.bits = 0; })},
      {"2 planes", with([](Bmp& b) { b.planes = 2; })},
      {"300 colours for 8 bits", with([](Bmp& b) { b.colours = 300; })},
      {"height 0", with([](Bmp& b) { b.height = 0; })},
      {"width -3", with([](Bmp& b) { b.width = -3; })},
      {"the lowest height", with([](Bmp& b) { b.height = INT32_MIN; })},
      {"65535 x 65535", with([](Bmp& b) { b.width = 65535, b.height = 65535; })},
      {"40000 x 40000 RLE", with([](Bmp& b) { b.width = 40000, b.height = 40000, b.compression = 1; })},
      {"pixels past the end", with([](Bmp& b) { b.offBits = 100000; })},
      {"pixels inside the header", with([](Bmp& b) { b.offBits = 20; })},
      {"RLE8 with 4 bits", with([](Bmp& b) { b.bits = 4, b.compression = 1; })},
      {"top-down RLE", with([](Bmp& b) { b.height = -2, b.compression = 1; })},
      {"unknown compression", with([](Bmp& b) { b.compression = 4; })},
      {"RLE literal past the end", with([](Bmp& b) { b.compression = 1, b.pixels = std::string("\0\x30\1\1", 4); })},
      {"RLE move cut short", with([](Bmp& b) { b.compression = 1, b.pixels = std::string("\0\2\1", 3); })},
      {"scattered masks", with([](Bmp& b) { b.bits = 16, b.compression = 3, b.masks = {0xF0F0, 0x0F00, 0x000F}; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only BmpError passes, and EXPECT keeps the loop going through every case.
    EXPECT_THROW(DecodeBmp(c.bytes), BmpError);
  }
}

// Each corpus file must make FuzzInput return 0. Requiring a positive file count keeps a corpus
// that yields no files from passing with nothing checked.
TEST(BmpFuzzEntry, HoldsOverTheCorpus) {
  const int files = velk::test::ReplayCorpus(VELK_BMP_CORPUS, [](const auto& path, const std::string& bytes) {
    EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
  });
  EXPECT_GT(files, 0);
}

}  // namespace
