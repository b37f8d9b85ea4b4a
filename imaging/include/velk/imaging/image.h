#pragma once
// A decoded picture: 8-bit RGB pixels, rows from the top, no padding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velk::imaging {

// The largest picture any decoder here accepts: a picture is shown in a
// window, never larger than the screen, and 4096 x 4096 covers any screen
// with room to spare (48 MB as RGB). Larger pictures are refused from their
// headers, before any pixel memory is asked for.
inline constexpr std::size_t kMaxPictureSide = 4096;
inline constexpr std::size_t kMaxPicturePixels = kMaxPictureSide * kMaxPictureSide;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};

// "WxH:hhhhhhhh": the size and a 32-bit FNV-1a hash of the pixels, so that two
// processes can tell whether they hold the same picture; "none" when empty.
std::string Fingerprint(const Image& image);

}  // namespace velk::imaging
