#pragma once
// JPEG decoding through libjpeg. A file that cannot be decoded (not a JPEG,
// corrupt, cut short, a colour layout we do not convert, or larger than
// kMaxJpegPixels) raises JpegError; the process never ends on bad input.
// The error's message is Portuguese, for the user, e.g.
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

// The most pixels (width x height) a JPEG may have: the common limit.
inline constexpr std::size_t kMaxJpegSide = kMaxPictureSide;
inline constexpr std::size_t kMaxJpegPixels = kMaxPicturePixels;

// Grey, RGB/YCbCr and CMYK/YCCK files all come out as RGB.
Image DecodeJpeg(std::string_view bytes);

// For an 8-bit screen: the decoded picture put on `palette` (the viewer's),
// as a JPEG carries no palette of its own. Raises JpegError as above.
IndexedImage DecodeJpegToPalette(std::string_view bytes, const Palette& palette);

}  // namespace velk::imaging
