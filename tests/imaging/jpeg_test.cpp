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

// More pixels than the bound: the decoder scales the picture down by the
// largest eighth that fits, and only a picture too large even at an eighth
// is refused from its header (the refusal names the size).
TEST(Jpeg, PicturesLargerThanTheBoundAreScaledDownWhileDecoding) {
  ASSERT_EQ(velk::imaging::kMaxJpegPixels, 4096u * 4096u);
  // A camera's 6000 x 4000, grey, in four quadrants: black, white / white, black.
  const int width = 6000, height = 4000;
  std::vector<std::uint8_t> quadrants(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) quadrants[static_cast<size_t>(y) * width + x] = (x < width / 2) == (y < height / 2) ? 0 : 255;
  const Image photo = DecodeJpeg(Encode(quadrants, width, height, {1, false}));
  ASSERT_EQ(photo.width, 4500);  // 6/8: the largest eighth under the bound
  ASSERT_EQ(photo.height, 3000);
  const auto grey = [&](int x, int y) { return photo.rgb[(static_cast<size_t>(y) * photo.width + x) * 3]; };
  EXPECT_LT(grey(10, 10), 16);
  EXPECT_GT(grey(4489, 10), 240);
  EXPECT_GT(grey(10, 2989), 240);
  EXPECT_LT(grey(4489, 2989), 16);
  EXPECT_LT(grey(2240, 1490), 16);
  EXPECT_GT(grey(2260, 1490), 240);

  // Headers that claim more than the scan holds: scaled and decoded (or
  // refused for the scan), never refused for their size, up to what an
  // eighth brings under the bound.
  const std::string good = GoodRgb();
  for (auto [w, h] : {std::pair{4096u, 4096u}, {4097u, 4096u}, {8192u, 2048u}, {32768u, 4096u}}) {
    const std::string what = Failure(WithSize(good, w, h));
    EXPECT_EQ(what.find("grande demais"), std::string::npos) << w << "x" << h << ": " << what;
  }
  for (auto [w, h] : {std::pair{32777u, 32777u}, {65000u, 65000u}}) {
    const std::string what = Failure(WithSize(good, w, h));
    EXPECT_NE(what.find("grande demais: " + std::to_string(w) + " x " + std::to_string(h) + " pixels"),
              std::string::npos)
        << what;
  }
  // A progressive file keeps all its coefficients: one of 20000 x 20000
  // would hold 1.2 GB and is refused before any of it is asked for.
  const std::string progressive = Encode(Gradient(37, 23, 3), 37, 23, {3, true});
  std::string huge = progressive;
  const size_t sof = huge.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  for (size_t i : {sof + 5, sof + 7}) huge[i] = static_cast<char>(20000 >> 8), huge[i + 1] = static_cast<char>(20000 & 0xFF);
  EXPECT_NE(Failure(huge).find("grande demais: 20000 x 20000 pixels"), std::string::npos) << Failure(huge);
}

// A file whose every scan line is there decodes, whatever comes after; one
// cut short of its data is incomplete.
TEST(Jpeg, AFileLackingOnlyItsEndMarkerDecodesWhole) {
  const auto pixels = Gradient(37, 23, 3);
  for (bool progressive : {false, true}) {
    const std::string good = Encode(pixels, 37, 23, {3, progressive});
    ASSERT_EQ(good.substr(good.size() - 2), "\xFF\xD9");
    const Image whole = DecodeJpeg(good);
    const std::string noEnd = good.substr(0, good.size() - 2);
    EXPECT_EQ(Fingerprint(DecodeJpeg(noEnd)), Fingerprint(whole)) << progressive;
    EXPECT_EQ(Fingerprint(DecodeJpeg(noEnd + "\xFF")), Fingerprint(whole)) << progressive;
    // Cut inside the last scan's data, or (progressive) before its last scan.
    EXPECT_EQ(Failure(good.substr(0, good.size() - 12)).find("incompleto") != std::string::npos, true) << progressive;
    if (progressive) {
      const size_t lastScan = good.rfind("\xFF\xDA");
      EXPECT_NE(Failure(good.substr(0, lastScan)).find("incompleto"), std::string::npos);
    }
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
