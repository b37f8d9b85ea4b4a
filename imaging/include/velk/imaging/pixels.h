#pragma once
// 32-bit pixel buffers and the raster operations the viewer draws pictures
// with (copy, AND, XOR, OR, each stretched), free of any window system: a
// window's canvas implements PixelCanvas, a test draws into a Bitmap32.
#include <cstdint>
#include <vector>

namespace velk::imaging {

// Pixels 0x00RRGGBB, rows from the top, no padding. A mask is a Bitmap32
// too: white (0xFFFFFF) where transparent, black where opaque.
struct Bitmap32 {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Bitmap32() = default;
  Bitmap32(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

inline constexpr std::uint32_t kWhite = 0xFFFFFF;

enum class RasterOp { kCopy, kAnd, kXor, kOr };

// Stretches all of `source` onto the rectangle (x, y, width, height) of
// `dest` (nearest pixel), combining with `op`; parts outside `dest` are cut.
void StretchOnto(Bitmap32& dest, const Bitmap32& source, int x, int y, int width, int height, RasterOp op);

// Fills `dest` with `tile` repeated so that the tile's top-left corner falls
// on (originX, originY) of dest's coordinates (negative to continue a tiling
// that began above or left of it).
void FillTiled(Bitmap32& dest, const Bitmap32& tile, int originX, int originY);

class PixelCanvas {
 public:
  virtual ~PixelCanvas() = default;
  virtual void Stretch(const Bitmap32& source, int x, int y, int width, int height, RasterOp op) = 0;
};

// A canvas over a Bitmap32 (tests, off-screen drawing).
class BitmapCanvas : public PixelCanvas {
 public:
  explicit BitmapCanvas(Bitmap32& target) : target_(target) {}
  void Stretch(const Bitmap32& source, int x, int y, int width, int height, RasterOp op) override {
    StretchOnto(target_, source, x, y, width, height, op);
  }

 private:
  Bitmap32& target_;
};

}  // namespace velk::imaging
