// The JPEG decoder: the colour layouts it converts, and damaged files, which
// must raise JpegError (or decode whole) and never end the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "velk/imaging/jpeg.h"
#include "velk/test/fuzz_entry.h"

namespace {

using velk::imaging::DecodeJpeg;
using velk::imaging::Fingerprint;
using velk::imaging::Image;
using velk::imaging::JpegError;

struct Encoding {
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK
  bool progressive = false;
};

// Encodes `pixels` (components bytes per pixel) with libjpeg itself.
std::string Encode(const std::vector<std::uint8_t>& pixels, int width, int height, Encoding how) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = how.components;
  info.in_color_space = how.components == 1 ? JCS_GRAYSCALE : how.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (how.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[info.next_scanline * static_cast<size_t>(width) * how.components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::vector<std::uint8_t> Gradient(int width, int height, int components) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c)
        pixels.push_back(static_cast<std::uint8_t>((x * 255 / (width - 1) + c * 60 + y * 2) % 256 / 2 + 64));
  return pixels;
}

double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / static_cast<double>(a.size());
}

std::string GoodRgb() { return Encode(Gradient(37, 23, 3), 37, 23, {}); }

TEST(Jpeg, DecodesRgbAndProgressiveFilesCloseToWhatWasEncoded) {
  const auto pixels = Gradient(37, 23, 3);
  for (bool progressive : {false, true}) {
    Image image = DecodeJpeg(Encode(pixels, 37, 23, {3, progressive}));
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 23);
    ASSERT_EQ(image.rgb.size(), pixels.size());
    // Chroma subsampling costs a few levels; swapped channels would cost ~20.
    EXPECT_LT(MeanDifference(image.rgb, pixels), 8.0) << "progressive " << progressive;
  }
}

TEST(Jpeg, GreyAndCmykComeOutAsRgb) {
  const auto grey = Gradient(16, 8, 1);
  Image image = DecodeJpeg(Encode(grey, 16, 8, {1}));
  ASSERT_EQ(image.rgb.size(), 16u * 8 * 3);
  std::vector<std::uint8_t> expected;
  for (std::uint8_t v : grey) expected.insert(expected.end(), {v, v, v});
  EXPECT_LT(MeanDifference(image.rgb, expected), 3.0);
  for (size_t i = 0; i < image.rgb.size(); i += 3) {
    EXPECT_EQ(image.rgb[i], image.rgb[i + 1]);
    EXPECT_EQ(image.rgb[i], image.rgb[i + 2]);
  }

  // libjpeg writes CMYK with Adobe's marker: inverted inks, 255 = no ink.
  // Left half no ink (white), right half full cyan (no red).
  std::vector<std::uint8_t> cmyk;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) cmyk.insert(cmyk.end(), {std::uint8_t(x < 8 ? 255 : 0), 255, 255, 255});
  image = DecodeJpeg(Encode(cmyk, 16, 16, {4}));
  ASSERT_EQ(image.width, 16);
  const auto at = [&](int x, int y, int c) { return int(image.rgb[(y * 16 + x) * 3 + c]); };
  EXPECT_GT(at(2, 8, 0), 240);
  EXPECT_GT(at(2, 8, 1), 240);
  EXPECT_LT(at(13, 8, 0), 15);
  EXPECT_GT(at(13, 8, 2), 240);
}

TEST(Jpeg, DamagedFilesRaiseJpegError) {
  const std::string good = GoodRgb();
  std::string hugeHeader = good;
  // Make the frame claim 65000 x 65000 pixels (SOF0: FF C0, length, precision, height, width).
  size_t sof = hugeHeader.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  for (size_t i : {sof + 5, sof + 7}) {
    hugeHeader[i] = static_cast<char>(0xFD);
    hugeHeader[i + 1] = static_cast<char>(0xE8);
  }
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a JPEG", "GIF89a............"},
      {"start marker only", "\xFF\xD8"},
      {"headers without the scan", good.substr(0, good.find("\xFF\xDA"))},
      {"cut in the middle of the scan", good.substr(0, good.size() / 2 + 100)},
      {"absurd dimensions", hugeHeader},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(DecodeJpeg(c.bytes), JpegError) << c.what;
  }
  // The user reads what is wrong and what to do; the library's text follows.
  const auto message = [](const std::string& bytes) {
    try {
      DecodeJpeg(bytes);
    } catch (const JpegError& e) {
      return std::string(e.what());
    }
    return std::string("decoded");
  };
  const std::string notJpeg = message("GIF89a");
  EXPECT_EQ(notJpeg.rfind("Imagem JPEG inválida: o arquivo está danificado ou não é JPEG (", 0), 0u) << notJpeg;
  EXPECT_NE(notJpeg.find("). Substitua a figura por um arquivo JPEG em bom estado."), std::string::npos) << notJpeg;
  EXPECT_EQ(message(good.substr(0, good.size() / 2 + 100)),
            "Imagem JPEG inválida: o arquivo está incompleto. Substitua a figura por um arquivo JPEG em bom estado.");
}

// A good file whose frame header claims `width` x `height`.
std::string WithSize(std::string bytes, unsigned width, unsigned height) {
  const size_t sof = bytes.find("\xFF\xC0");  // SOF0: FF C0, length, precision, height, width
  if (sof == std::string::npos) return "";
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

std::string Failure(const std::string& bytes) {
  try {
    DecodeJpeg(bytes);
  } catch (const JpegError& e) {
    return e.what();
  }
  return "decoded";
}

// More pixels than a window can show are refused from the header, before
// anything is decoded: the refusal names the size. At the bound decoding
// goes on (whatever it then makes of a scan far too short).
TEST(Jpeg, PicturesLargerThanTheBoundAreRefusedFromTheHeader) {
  const std::string good = GoodRgb();
  ASSERT_EQ(velk::imaging::kMaxJpegPixels, 4096u * 4096u);
  for (auto [width, height] : {std::pair{4097u, 4096u}, {6300u, 6300u}, {65000u, 300u}}) {
    const std::string what = Failure(WithSize(good, width, height));
    EXPECT_NE(what.find("grande demais: " + std::to_string(width) + " x " + std::to_string(height) + " pixels"),
              std::string::npos)
        << what;
  }
  for (auto [width, height] : {std::pair{4096u, 4096u}, {8192u, 2048u}}) {
    const std::string what = Failure(WithSize(good, width, height));
    EXPECT_EQ(what.find("grande demais"), std::string::npos) << what;
  }
}

TEST(Jpeg, GarbledScanDataDecodesWholeOrFails) {
  const std::string good = GoodRgb();
  const size_t scan = good.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  for (int seed = 0; seed < 40; ++seed) {
    std::string bad = good;
    std::srand(static_cast<unsigned>(seed));
    for (int i = 0; i < 8; ++i) {
      size_t at = scan + 20 + static_cast<size_t>(std::rand()) % (good.size() - scan - 22);
      bad[at] = static_cast<char>(std::rand());
    }
    try {
      Image image = DecodeJpeg(bad);
      EXPECT_EQ(image.width, 37);
      EXPECT_EQ(image.rgb.size(), 37u * 23 * 3);
    } catch (const JpegError&) {
    }
  }
}

TEST(Jpeg, FingerprintTellsPicturesApart) {
  Image a = DecodeJpeg(GoodRgb());
  Image b = a;
  EXPECT_EQ(Fingerprint(a), Fingerprint(b));
  EXPECT_EQ(Fingerprint(a).rfind("37x23:", 0), 0u);
  b.rgb[100] ^= 1;
  EXPECT_NE(Fingerprint(a), Fingerprint(b));
  EXPECT_EQ(Fingerprint(Image{}), "none");
}

TEST(Jpeg, FuzzEntryHoldsOverDamagedFiles) {
  const std::string good = GoodRgb();
  std::vector<std::string> corpus = {"", "\xFF\xD8\xFF", good, good.substr(0, 300), good.substr(0, good.size() - 10)};
  for (size_t i = 2; i + 1 < good.size(); i += good.size() / 16) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x5A);
    corpus.push_back(bad);
  }
  for (const std::string& bytes : corpus) EXPECT_EQ(velk::test::FuzzInput(bytes), 0);
}

}  // namespace
