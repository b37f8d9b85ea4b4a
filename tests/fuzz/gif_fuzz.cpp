// Fuzz target for the GIF reader: the scan, the decoding read (with and
// without the viewer palette), a copy and a few animation steps with their
// drawing. Any input either loads or is refused; no read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velk/imaging/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velk::imaging;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const Palette viewer = MakeViewerPalette();
  // Decoding is linear in the frames' sizes, which a few bytes can set to
  // the limits (tested on their own); big files stop after the scan so that
  // the fuzzer spends its time on the parser.
  GifImage scan;
  if (!scan.Read(bytes, true)) return 0;
  std::size_t pixels = static_cast<std::size_t>(scan.Width()) * scan.Height();
  for (const GifFrame& f : scan.Frames()) pixels += static_cast<std::size_t>(f.width) * f.height;
  if (pixels > (1u << 20)) return 0;
  GifLoad load = LoadGif(bytes, size % 2 ? &viewer : nullptr);
  if (!load.image) return 0;
  GifImage& gif = *load.image;
  if (gif.Empty() || gif.Frames().empty() || gif.Composed().width != gif.Width()) __builtin_trap();
  for (const GifFrame& f : gif.Frames())
    if (f.indices.size() != static_cast<std::size_t>(f.width) * f.height) __builtin_trap();
  auto copy = gif.CreateCopy();
  copy->SetVisible(true);
  copy->SetAnimate(true, 0);
  Bitmap32 screen(24, 24, 0x00FF00);
  BitmapCanvas canvas(screen);
  const auto fill = [](Bitmap32& merge, int, int) { FillTiled(merge, Bitmap32(2, 2, 0xFF), 0, 0); };
  for (std::uint32_t t = 0; t < 8; ++t) {
    copy->CheckTime(t * 100000);
    copy->Draw(canvas, fill, 24, 24, 0, 0);
  }
  copy->SetCurrentFrame(0);
  copy->FirstBitmap();
  copy->FirstMask();
  return 0;
}
