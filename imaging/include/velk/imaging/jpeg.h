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

namespace velk::imaging {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most pixels (width x height) a picture may have. A picture is shown in
// a window, which is never larger than the screen: 4096 x 4096 covers any
// screen with room to spare and decodes to 48 MB. Larger files are refused
// from their header, before any pixel is decoded, so a few bytes cannot ask
// for hundreds of megabytes.
inline constexpr std::size_t kMaxJpegSide = 4096;
inline constexpr std::size_t kMaxJpegPixels = kMaxJpegSide * kMaxJpegSide;

// Grey, RGB/YCbCr and CMYK/YCCK files all come out as RGB.
Image DecodeJpeg(std::string_view bytes);

}  // namespace velk::imaging
