/*
 * Draws 32-bit bitmaps onto others: a stretched copy that is combined pixel by pixel through a
 * raster operation, and a repeating tile fill.
 */
#include "velk/imaging/pixels.h"

#include <algorithm>

namespace velk::imaging {

void StretchOnto(Bitmap32& dest, const Bitmap32& source, int x, int y, int width, int height, RasterOp op) {
  if (source.Empty() || width <= 0 || height <= 0) return;
  // The target is clipped to the destination, and the sum is taken in long long so that x + width
  // cannot overflow int.
  const int x0 = std::max(x, 0), x1 = std::min<long long>(static_cast<long long>(x) + width, dest.width);
  const int y0 = std::max(y, 0), y1 = std::min<long long>(static_cast<long long>(y) + height, dest.height);
  for (int dy = y0; dy < y1; ++dy) {
    // Nearest neighbour: a 2-row source stretched to 5 rows reads rows 0, 0, 0, 1, 1.
    const int sy = static_cast<int>(static_cast<long long>(dy - y) * source.height / height);
    for (int dx = x0; dx < x1; ++dx) {
      const int sx = static_cast<int>(static_cast<long long>(dx - x) * source.width / width);
      const std::uint32_t s = source.At(sx, sy);
      std::uint32_t& d = dest.At(dx, dy);
      switch (op) {
        case RasterOp::kCopy: d = s; break;
        case RasterOp::kAnd: d &= s; break;
        case RasterOp::kXor: d ^= s; break;
        case RasterOp::kOr: d |= s; break;
      }
    }
  }
}

void FillTiled(Bitmap32& dest, const Bitmap32& tile, int originX, int originY) {
  if (tile.Empty()) return;
  for (int y = 0; y < dest.height; ++y) {
    // The double modulo keeps rows before the origin in range: with tile height 4 and originY 2, y
    // = 0 gives ((-2 % 4) + 4) % 4 = 2.
    const int ty = ((y - originY) % tile.height + tile.height) % tile.height;
    for (int x = 0; x < dest.width; ++x) {
      const int tx = ((x - originX) % tile.width + tile.width) % tile.width;
      dest.At(x, y) = tile.At(tx, ty);
    }
  }
}

}  // namespace velk::imaging
