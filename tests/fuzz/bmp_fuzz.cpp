// Fuzz target for the BMP reader: any input either decodes to a picture
// whose buffer matches its size or raises BmpError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velk/imaging/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const velk::imaging::Image image =
        velk::imaging::DecodeBmp(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.Empty() || image.rgb.size() != pixels * 3) __builtin_trap();
  } catch (const velk::imaging::BmpError&) {
  }
  return 0;
}
