#pragma once
// JPEG decoding through libjpeg. A file of more than kMaxJpegPixels pixels
// comes out scaled down by the decoder (by the largest eighth that fits). A
// file that cannot be decoded (not a JPEG, corrupt, cut short of its data, a
// colour layout we do not convert, or too large even at an eighth) raises
// JpegError; the process never ends on bad input. A file that lacks only its
// end marker holds the whole picture and decodes. The error's message is
// Portuguese, for the user, e.g.
//   Imagem JPEG inválida: o arquivo está incompleto. Substitua a figura por
//   um arquivo JPEG em bom estado.
// with the library's own text in parentheses where it gave the reason.
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "velk/imaging/image.h"
#include "velk/imaging/palette.h"

namespace velk::imaging {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most pixels (width x height) a decoded JPEG has: the common limit.
inline constexpr std::size_t kMaxJpegPixels = kMaxPicturePixels;
// A file of several scans (progressive) holds all its coefficients while it
// decodes: at most this much, a 60-megapixel photo's.
inline constexpr std::size_t kMaxJpegCoefficientBytes = 192u << 20;

// Grey, RGB/YCbCr and CMYK/YCCK files all come out as RGB.
Image DecodeJpeg(std::string_view bytes);

// For an 8-bit screen: the decoded picture put on `palette` (the viewer's),
// as a JPEG carries no palette of its own. Raises JpegError as above.
IndexedImage DecodeJpegToPalette(std::string_view bytes, const Palette& palette);

}  // namespace velk::imaging
