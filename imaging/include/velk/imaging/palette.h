#pragma once
// Colour tables: the viewer's 256-colour palette for 8-bit screens and the
// nearest-colour mapping that puts pictures on it.
#include <array>
#include <cstdint>
#include <vector>

#include "velk/imaging/image.h"

namespace velk::imaging {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// The screen's colour depth as the viewer counts it, from bits per pixel
// times planes: 4 (4 or fewer), 8 (5 to 8) or 24 (more). Only depth 8 uses
// the viewer palette.
inline int ViewerColourDepth(int bitsTimesPlanes) {
  return bitsTimesPlanes <= 4 ? 4 : bitsTimesPlanes <= 8 ? 8 : 24;
}

// The 20 colours an 8-bit screen reserves (entries 0-9 and 246-255; the
// middle is black). The Windows side passes the screen's own entries instead.
Palette StaticSystemPalette();

// Entries 10-224: the cube of levels 55, 115, 165, 205, 235, 255 (red
// fastest, blue slowest) without white; 225-248: greys 135 to 250 in steps
// of 5; the rest are `system`'s.
Palette MakeViewerPalette(const Palette& system = StaticSystemPalette());

// The entry closest to `colour` (squared distance; the first of equals).
std::uint8_t NearestIndex(const Palette& palette, Rgb colour);

// A picture as indices into a palette, rows from the top, no padding.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

// Puts an RGB picture on `palette`. Colours are looked up by their top five
// bits per channel (32768 cached answers), so a photograph costs one lookup
// per pixel rather than 256 comparisons.
IndexedImage QuantizeToPalette(const Image& image, const Palette& palette);

}  // namespace velk::imaging
