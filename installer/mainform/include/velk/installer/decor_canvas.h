#pragma once
// The drawing surface of the main form's decoration (the backdrop and the
// rotated label). Their painting rules talk only to this interface: over GDI
// in the program (gdi_decor_canvas.h), and as a recording fake in native
// tests, so bands and label geometry are checked without Windows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk::installer {

// A Windows colour value: red in the low byte, blue in the third; a system
// colour is kSystemColor plus the system colour index.
using DecorColor = std::uint32_t;
inline constexpr DecorColor kSystemColor = 0x80000000;
inline constexpr DecorColor kWhite = 0xFFFFFF;
inline constexpr DecorColor kGrey = 0x808080;
inline constexpr DecorColor kBlue = 0xFF0000;
inline constexpr DecorColor kBlack = 0x000000;

constexpr int RedOf(DecorColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(DecorColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(DecorColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr DecorColor Rgb(int r, int g, int b) {
  return static_cast<DecorColor>(r & 0xFF) | static_cast<DecorColor>(g & 0xFF) << 8 |
         static_cast<DecorColor>(b & 0xFF) << 16;
}

struct DecorPoint {
  int X = 0, Y = 0;
  bool operator==(const DecorPoint&) const = default;
};
struct DecorSize {
  int Width = 0, Height = 0;
  bool operator==(const DecorSize&) const = default;
};
// Left and top inside, right and bottom outside, as in GDI.
struct DecorRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const DecorRect&) const = default;
};

// A font by description; the canvas makes the device font.
struct DecorFont {
  std::string Name = "Arial";
  int Height = -12;  // as LOGFONT's lfHeight: negative is the character height in pixels
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int Charset = 1;       // the GDI character set (1: default)
  int Escapement = 0;    // tenths of a degree, counter-clockwise
  int OutPrecision = 0;  // GDI's output precision (7: TrueType only)
  bool operator==(const DecorFont&) const = default;
};

class DecorCanvas {
 public:
  virtual ~DecorCanvas() = default;

  // The RGB value a colour shows as (system colours resolved).
  virtual DecorColor ColorToRGB(DecorColor colour) = 0;
  // Fills the rectangle with a solid pen and brush of the colour, copy mode.
  virtual void FillRect(const DecorRect& r, DecorColor colour) = 0;
  // Fills the polygon with a solid brush of the colour.
  virtual void FillPolygon(const std::vector<DecorPoint>& points, DecorColor colour) = 0;

  // Selects a font made from the description until the matching PopFont,
  // which selects the previous one back and deletes the one made here.
  virtual void PushFont(const DecorFont& font) = 0;
  virtual void PopFont() = 0;
  // Width and height of the text in the current font.
  virtual DecorSize TextExtent(std::string_view text) = 0;
  // The text in the colour, its top left at (x, y) before rotation, over a
  // transparent background.
  virtual void PutText(int x, int y, std::string_view text, DecorColor colour) = 0;
};

}  // namespace velk::installer
