#pragma once
// The canvas over GDI, on any device context (a window's, a memory bitmap's,
// a printer's). Fonts, pens and brushes it makes are its own and deleted
// with it; the context gets its original objects and clipping back.
#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velk/htmlview/canvas.h"
#include "velk/htmlview/font_cache.h"

namespace velk::htmlview {

class GdiCanvas : public Canvas {
 public:
  explicit GdiCanvas(HDC dc);  // not owned
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  HDC Handle() const { return dc_; }
  // The GDI objects that canvases and the viewer's font maker hold now, so
  // that a test can see a paint leave none behind.
  static int LiveObjects();

  void SetFont(const FontDesc& font) override;
  // Selects the cache's own device font (not deleted by the canvas).
  void SelectFont(const CachedFont& font) override;
  FontMetrics GetMetrics() override;
  Size TextExtent(std::string_view text) override;

  void SetTextColor(TColor colour) override;
  void SetTextAlign(TextAlign align) override;
  void SetBackColor(TColor colour) override;
  void TextOut(int x, int y, std::string_view text) override;
  void ExtTextOut(int x, int y, unsigned options, const Rect& rect, std::string_view text) override;

  void SetPen(TColor colour, int width = 1) override;
  void SetBrush(TColor colour) override;
  void SetClearBrush() override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const Rect& r) override;
  void Ellipse(const Rect& r) override;
  void FillRect(const Rect& r, TColor colour) override;
  void FillRegion(const Region& region, TColor colour) override;

  void PushClip(const Rect& r) override;
  void PopClip() override;

  PaletteHandle SelectPalette(PaletteHandle palette, bool background) override;
  void RealizePalette() override;

  TColor ColorToRGB(TColor colour) override;

  // The LOGFONT a description makes on this device.
  LOGFONTA LogFontFor(const FontDesc& font) const;
  // How many times text was measured (TextExtent) on this canvas.
  int ExtentCalls() const { return extentCalls_; }

 private:
  COLORREF ColorRef(TColor colour) const;
  void Select(HGDIOBJ object, HGDIOBJ& original);

  HDC dc_;
  FontDesc fontDesc_;
  HFONT font_ = nullptr;     // made by SetFont, owned
  HFONT selected_ = nullptr;  // the font selected in the context now (own or the cache's)
  HFONT wanted_ = nullptr;    // the font last asked for; selected when text needs it
  void RealizeFont();
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;  // null while the clear (stock) brush is selected
  HGDIOBJ originalFont_ = nullptr, originalPen_ = nullptr, originalBrush_ = nullptr;
  std::vector<HRGN> savedClips_;  // the clip before each PushClip (null: none)
  int extentCalls_ = 0;
  // Text measured on this canvas, by font: a layout measures the same words
  // again and again (a table's column widths, then its lines), and each
  // measurement is a trip through the system. Kept by the font's
  // description, not its handle: a deleted font's handle may come back as
  // another font. The canvas's own fonts (made for this context) and the
  // shared cache's (made for the screen) are apart; before the canvas
  // selects any, the context's own font is measured.
  // The texts and the tables' entries live in one arena that goes with the
  // canvas: thousands of short strings, each a heap block otherwise.
  struct TextHash {
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // A text's extent, and once it was drawn, the advance of each of its
  // characters as measured (null until then).
  struct Measured {
    Size Extent;
    const INT* Advances = nullptr;
  };
  using Extents = std::pmr::unordered_map<std::string_view, Measured, TextHash>;
  // Everything measured in one font. A font whose widths add up (no
  // multi-byte characters, no pairs measured closer than their parts) is
  // measured once for all 256 characters, and a text's width is the sum of
  // its characters': a page of thousands of different words then costs no
  // trip through the system per word. The texts stay for drawing (their
  // advances) and for fonts that do not add up.
  enum class Additive { Unknown, Yes, No };
  struct FontMeasures {
    explicit FontMeasures(std::pmr::memory_resource* arena) : texts(arena) {}
    Extents texts;
    Additive additive = Additive::Unknown;
    int height = 0;
    std::array<int, 256> widths{};
  };
  struct DescBefore {
    bool operator()(const FontDesc& a, const FontDesc& b) const;
  };
  FontMeasures& MeasuresOf(std::map<FontDesc, FontMeasures, DescBefore>& byFont, const FontDesc& font);
  void MeasureCharacters(FontMeasures& measures);
  Measured& Entry(std::string_view text, Size extent);
  const INT* AdvancesOf(std::string_view text);
  std::pmr::monotonic_buffer_resource arena_{64 * 1024};
  std::map<FontDesc, FontMeasures, DescBefore> ownExtents_, sharedExtents_;
  FontMeasures contextExtents_{&arena_};
  FontMeasures* measured_ = &contextExtents_;  // those of the font selected now
};

// The LOGFONT of a description at a device resolution (pixels per inch).
LOGFONTA LogFontAt(const FontDesc& font, int pixelsPerInch);

// The process's shared fonts over GDI (made once, never destroyed, so that
// no document outlives it).
FontCache& GdiFontCache();

}  // namespace velk::htmlview
