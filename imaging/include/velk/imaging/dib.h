#pragma once
// The layout of a device-independent bitmap made from a screen bitmap: bit
// count, colour table, row and image sizes. Sizes are computed in 64 bits;
// a layout beyond kMaxDibImageBytes (or with no pixels) is refused, so a
// damaged size never turns into a small allocation that is then overrun.
#include <cstdint>
#include <optional>

namespace velk::imaging {

// 256 MB: more than a 4096 x 4096 picture at 32 bits needs (64 MB), far
// less than a 32-bit process can hand out in one piece.
inline constexpr std::uint64_t kMaxDibImageBytes = 256ull << 20;

struct DibLayout {
  int bitCount = 0;          // planes x bits per pixel; 16 and 32 become 24
  std::uint32_t infoSize = 0;  // 40-byte header plus 4 x 2^bits of colour table at 8 bits or less
  std::uint32_t rowBytes = 0;  // each row padded to 32 bits
  std::uint32_t imageSize = 0;
};

std::optional<DibLayout> MakeDibLayout(int width, int height, int planes, int bitsPerPixel);

}  // namespace velk::imaging
