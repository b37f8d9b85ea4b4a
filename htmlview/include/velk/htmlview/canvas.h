#pragma once
// The one surface the viewer measures and draws on. Layout and painting
// code talks only to this interface: over GDI on any device context in the
// program (gdi_canvas.h), and as the fake measurer in native tests
// (fake_canvas.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/colour.h"
#include "velk/htmlview/face_name.h"
#include "velk/imaging/pixels.h"

namespace velk::htmlview {

struct Point {
  int X = 0, Y = 0;
  bool operator==(const Point&) const = default;
};
struct Size {
  int Width = 0, Height = 0;
  bool operator==(const Size&) const = default;
};
// Left and top inside, right and bottom outside, as in GDI.
struct Rect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const Rect&) const = default;
};

// A region by its shape, so that hit tests need no device.
class Region {
 public:
  enum class Shape { Rectangle, Ellipse, Polygon };
  static Region FromRect(const Rect& r);
  static Region FromEllipse(const Rect& bounds);
  static Region FromPolygon(std::vector<Point> points);  // winding fill
  // Cuts a rectangle out of the region (a table's cells out of its border
  // colour).
  void Exclude(const Rect& r) { holes_.push_back(r); }
  const std::vector<Rect>& Holes() const { return holes_; }
  // Whether the pixel at (x, y) belongs to the region (tested at its centre).
  bool Contains(int x, int y) const;
  Shape GetShape() const { return shape_; }
  const Rect& Bounds() const { return bounds_; }
  const std::vector<Point>& Points() const { return points_; }

 private:
  Shape shape_ = Shape::Rectangle;
  Rect bounds_;
  std::vector<Point> points_;
  std::vector<Rect> holes_;
};

// A font by description; the canvas makes the device font.
struct FontDesc {
  FaceName Name;
  int Size = 12;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int CharSet = 1;  // 0 ANSI, 1 default
  bool operator==(const FontDesc&) const = default;
};

// Device fonts take face names of at most 31 characters; a longer name is
// cut here, in one place, by every canvas.
inline constexpr std::size_t kMaxFaceName = 31;
std::string FaceNameForFont(std::string_view name);

struct FontMetrics {
  int Height = 0;
  int Ascent = 0;
  int Descent = 0;
  int ExternalLeading = 0;  // space the font wants between lines
  int Overhang = 0;  // extra width of synthesized italic or bold, per string
  int AveCharWidth = 0;
};

enum class TextAlign { LeftTop, LeftBaseline, RightTop, RightBaseline };
enum TextOption : unsigned { kTextOpaque = 1, kTextClipped = 2 };

using PaletteHandle = std::uintptr_t;  // 0: none

class CachedFont;

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Fonts and measuring. TextExtent is the width and height of the text in
  // the current font, without the overhang.
  virtual void SetFont(const FontDesc& font) = 0;
  // A font of the shared font cache (font_cache.h). A canvas that can use
  // the cache's device font selects it; the base sets its description.
  virtual void SelectFont(const CachedFont& font);
  virtual FontMetrics GetMetrics() = 0;
  virtual Size TextExtent(std::string_view text) = 0;

  // Text: at (x, y) by the alignment (top or baseline, left or right end),
  // with a transparent background unless kTextOpaque fills `rect` first;
  // kTextClipped keeps the text inside `rect`.
  virtual void SetTextColor(TColor colour) = 0;
  virtual void SetTextAlign(TextAlign align) = 0;
  virtual void SetBackColor(TColor colour) = 0;  // for opaque text
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  virtual void ExtTextOut(int x, int y, unsigned options, const Rect& rect, std::string_view text) = 0;

  // Lines and shapes: outlines with the pen, fills with the brush.
  virtual void SetPen(TColor colour, int width = 1) = 0;
  virtual void SetBrush(TColor colour) = 0;
  virtual void SetClearBrush() = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(const Rect& r) = 0;
  virtual void Ellipse(const Rect& r) = 0;
  virtual void FillRect(const Rect& r, TColor colour) = 0;
  virtual void FillRegion(const Region& region, TColor colour) = 0;

  // Clipping: PushClip narrows drawing to the rectangle until the matching PopClip.
  virtual void PushClip(const Rect& r) = 0;
  virtual void PopClip() = 0;

  // Palettes: select one (as a background palette when asked); returns the
  // one it replaces.
  virtual PaletteHandle SelectPalette(PaletteHandle palette, bool background) = 0;
  virtual void RealizePalette() = 0;

  // Pictures: all of `source` stretched onto `dest`, combined by `op`.
  // `maskMode` stretches a black-and-white mask (black wins where pixels
  // merge), otherwise colour on colour.
  virtual void StretchPixels(const imaging::Bitmap32& source, const Rect& dest, imaging::RasterOp op,
                             bool maskMode) = 0;

  // The RGB value a colour shows as (system colours resolved, the
  // palette-relative flag dropped).
  virtual TColor ColorToRGB(TColor colour) = 0;
};

}  // namespace velk::htmlview
