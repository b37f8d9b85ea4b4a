#pragma once
// Windows bitmap files (.bmp): 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, RLE8, RLE4 and bit fields, bottom-up or top-down. Every
// offset, size and count in the headers is checked against the file before
// it is used; a file that fails a check raises BmpError, never reads outside
// the bytes and never asks for more than kMaxPicturePixels pixels.
#include <stdexcept>
#include <string_view>

#include "velk/imaging/image.h"

namespace velk::imaging {

class BmpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Image DecodeBmp(std::string_view bytes);

}  // namespace velk::imaging
