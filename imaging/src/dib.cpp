/*
 * Computes a screen bitmap's DIB sizes, refusing empty, over-32-bit or oversized layouts.
 */
#include "velk/imaging/dib.h"

namespace velk::imaging {

std::optional<DibLayout> MakeDibLayout(int width, int height, int planes, int bitsPerPixel) {
  // 64 bits, so planes x bits cannot overflow before the range check.
  const std::int64_t bits = static_cast<std::int64_t>(planes) * bitsPerPixel;
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return std::nullopt;
  DibLayout l;
  l.bitCount = bits == 16 || bits == 32 ? 24 : static_cast<int>(bits);
  // e.g. 8 bits: 40 + (4 << 8) = 1064 bytes.
  l.infoSize = 40 + (bits <= 8 ? 4u << bits : 0u);
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.bitCount) * width + 31) / 32 * 4;
  const std::uint64_t imageSize = rowBytes * static_cast<std::uint64_t>(height);
  // Checked before narrowing, so the stored sizes are exact.
  if (imageSize > kMaxDibImageBytes) return std::nullopt;
  l.rowBytes = static_cast<std::uint32_t>(rowBytes);
  l.imageSize = static_cast<std::uint32_t>(imageSize);
  return l;
}

}  // namespace velk::imaging
