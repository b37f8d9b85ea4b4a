// Fuzz target for the JPEG decoder: any input either decodes to a picture
// whose buffer matches its size or raises JpegError; nothing else escapes
// and the process never ends; a decoded picture also goes through the
// quantizer of 8-bit screens.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velk/imaging/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    velk::imaging::Image image =
        velk::imaging::DecodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != pixels * 3) __builtin_trap();
    // The 8-bit screen's path: the same picture put on the viewer palette.
    static const velk::imaging::Palette viewer = velk::imaging::MakeViewerPalette();
    if (velk::imaging::QuantizeToPalette(image, viewer).indices.size() != pixels) __builtin_trap();
  } catch (const velk::imaging::JpegError&) {
  }
  return 0;
}
