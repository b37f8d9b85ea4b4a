/*
 * Builds 256-entry palettes and maps colours onto them. StaticSystemPalette sets entries 0 to 9
 * and 246 to 255 to fixed colours. MakeViewerPalette starts from a given palette and writes from
 * entry 10 onward: a six-level colour cube without white, then greys. NearestIndex picks an entry
 * by squared RGB distance. QuantizeToPalette calls it once per colour bucket and caches the
 * answer.
 */
#include "velk/imaging/palette.h"

#include <limits>

namespace velk::imaging {

Palette StaticSystemPalette() {
  Palette p{};
  const Rgb low[10] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                       {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
  const Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  for (int i = 0; i < 10; ++i) {
    p[i] = low[i];
    p[246 + i] = high[i];
  }
  return p;
}

Palette MakeViewerPalette(const Palette& system) {
  Palette p = system;
  static constexpr std::uint8_t kLevels[6] = {55, 115, 165, 205, 235, 255};
  int n = 10;
  // 6 x 6 x 6 = 216 cube colours minus white gives 215, which fills entries 10 to 224.
  for (std::uint8_t b : kLevels)
    for (std::uint8_t g : kLevels)
      for (std::uint8_t r : kLevels) {
        if (r == 255 && g == 255 && b == 255) continue;
        p[n++] = {r, g, b};
      }
  for (int i = 1; i <= 24; ++i) {
    // For i = 1 to 24 the greys run 135, 140 and so on up to 250, in entries 225 to 248.
    const auto grey = static_cast<std::uint8_t>(5 * i + 130);
    p[n++] = {grey, grey, grey};
  }
  return p;
}

std::uint8_t NearestIndex(const Palette& palette, Rgb colour) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 256; ++i) {
    const int dr = palette[i].r - colour.r, dg = palette[i].g - colour.g, db = palette[i].b - colour.b;
    const int d = dr * dr + dg * dg + db * db;
    // A strict comparison means a tie keeps the lower index.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

IndexedImage QuantizeToPalette(const Image& image, const Palette& palette) {
  IndexedImage out;
  if (image.Empty()) return out;
  out.width = image.width;
  out.height = image.height;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  out.indices.resize(pixels);
  // There are 32768 buckets, one for each combination of the top five bits of the three channels.
  // -1 marks a bucket that is not yet looked up.
  std::vector<std::int16_t> cache(32768, -1);
  const std::uint8_t* in = image.rgb.data();
  for (std::size_t i = 0; i < pixels; ++i, in += 3) {
    const int key = (in[0] >> 3) << 10 | (in[1] >> 3) << 5 | (in[2] >> 3);
    if (cache[key] < 0) {
      // The bucket's middle stands for every colour in it.
      const auto mid = [](std::uint8_t v) { return static_cast<std::uint8_t>((v & 0xF8) | 4); };
      cache[key] = NearestIndex(palette, {mid(in[0]), mid(in[1]), mid(in[2])});
    }
    out.indices[i] = static_cast<std::uint8_t>(cache[key]);
  }
  return out;
}

}  // namespace velk::imaging
