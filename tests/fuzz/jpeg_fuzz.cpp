// Fuzz target for the JPEG decoder: any input either decodes to a picture
// whose buffer matches its size or raises JpegError; nothing else escapes
// and the process never ends.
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
  } catch (const velk::imaging::JpegError&) {
  }
  return 0;
}
