#pragma once
// The fake measurer: a canvas for native tests and the probe. Every font is
// fixed pitch: round(7 x points / 12) pixels per character, one more when
// bold; height round(16 x points / 12), descent round(3 x points / 12);
// overhang 2 for italic. It draws nothing: every call is logged as one line
// ("TextOut 10 20 \"abc\"", "SetPen 0xC0C0C0 1", ...), and the calls that
// measure text are counted.
#include <map>
#include <string>
#include <vector>

#include "velk/htmlview/canvas.h"
#include "velk/htmlview/font_cache.h"

namespace velk::htmlview {

class FakeCanvas : public Canvas {
 public:
  FakeCanvas();

  void SetFont(const FontDesc& font) override;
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
  // Logged as "StretchPixels WxH op rect"; drawn into Target when one is set.
  void StretchPixels(const imaging::Bitmap32& source, const Rect& dest, imaging::RasterOp op, bool maskMode) override;
  imaging::Bitmap32* Target = nullptr;

  // What the fake knows of the screen's system colours (index -> RGB):
  // window and highlight white, button face silver, shadow grey.
  void SetSystemColour(int index, TColor rgb) { systemColours_[index] = rgb; }

  const FontDesc& Font() const { return font_; }
  int ClipDepth() const { return static_cast<int>(clips_.size()); }
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int ExtentCalls() const { return extentCalls_; }

  // The fake's metric rules, for tests that compute expected positions.
  static int CharWidth(const FontDesc& font);
  static FontMetrics MetricsOf(const FontDesc& font);

 private:
  void Add(std::string line) { log_.push_back(std::move(line)); }

  FontDesc font_;
  PaletteHandle palette_ = 0;
  std::vector<Rect> clips_;
  std::map<int, TColor> systemColours_;
  std::vector<std::string> log_;
  int extentCalls_ = 0;
};

// The fake measurer behind the shared font cache: fonts are numbers, their
// metrics the fake's rules, the height the point size.
class FakeFontMaker : public FontMaker {
 public:
  int HeightFor(int points) override { return points; }
  FontHandle Create(const FontDesc& font) override { return ++made_; }
  FontMetrics Measure(FontHandle handle, const FontDesc& font) override { return FakeCanvas::MetricsOf(font); }
  void Destroy(FontHandle handle) override {}

 private:
  FontHandle made_ = 0;
};

// "0xC0C0C0": how the fake logs a colour.
std::string ColourText(TColor colour);

}  // namespace velk::htmlview
