#pragma once
// Telling a picture's kind from its first bytes, as the viewer does before
// choosing a decoder. The codes are the ones the viewer stores and compares.
#include <string_view>

namespace velk::imaging {

enum PictureType : int {
  kUnknownPicture = 0,
  kBmpPicture = 1,
  kGif87Picture = 2,
  kGif89Picture = 3,
  kPngPicture = 4,  // recognised, never decoded
  kJpegPicture = 5,
};

// Tests in the order GIF, BMP, PNG, JPEG; too few bytes give kUnknownPicture.
PictureType DetectPictureType(std::string_view bytes);

}  // namespace velk::imaging
