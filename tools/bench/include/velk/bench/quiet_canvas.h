#pragma once
// The native measurements' measuring canvas for the viewer: a width table per
// font size (as the program's canvas measures with a font's width table),
// nothing drawn and nothing logged, so that a measurement or a profile shows
// the viewer's own work and not the fake canvas's log.
#include <array>
#include <string_view>

#include "velk/htmlview/canvas.h"

namespace velk::bench {

namespace hv = velk::htmlview;

// Measures with a width table per font size and draws nothing.
class QuietCanvas : public hv::Canvas {
 public:
  void SetFont(const hv::FontDesc& font) override {
    if (font.Size != size_ || font.Bold != bold_) {
      size_ = font.Size;
      bold_ = font.Bold;
      for (int c = 0; c < 256; ++c) widths_[c] = (size_ * (4 + c % 5) + 6) / 12 + (bold_ ? 1 : 0);
    }
  }
  hv::FontMetrics GetMetrics() override {
    hv::FontMetrics m;
    m.Height = (16 * size_ + 6) / 12;
    m.Descent = (3 * size_ + 6) / 12;
    m.Ascent = m.Height - m.Descent;
    m.AveCharWidth = (6 * size_ + 6) / 12;
    return m;
  }
  hv::Size TextExtent(std::string_view text) override {
    int width = 0;
    for (const char c : text) width += widths_[static_cast<unsigned char>(c)];
    return {width, (16 * size_ + 6) / 12};
  }
  void SetTextColor(hv::TColor) override {}
  void SetTextAlign(hv::TextAlign) override {}
  void SetBackColor(hv::TColor) override {}
  void TextOut(int, int, std::string_view) override {}
  void ExtTextOut(int, int, unsigned, const hv::Rect&, std::string_view) override {}
  void SetPen(hv::TColor, int) override {}
  void SetBrush(hv::TColor) override {}
  void SetClearBrush() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Rectangle(const hv::Rect&) override {}
  void Ellipse(const hv::Rect&) override {}
  void FillRect(const hv::Rect&, hv::TColor) override {}
  void FillRegion(const hv::Region&, hv::TColor) override {}
  void PushClip(const hv::Rect&) override {}
  void PopClip() override {}
  hv::PaletteHandle SelectPalette(hv::PaletteHandle, bool) override { return 0; }
  void RealizePalette() override {}
  void StretchPixels(const velk::imaging::Bitmap32&, const hv::Rect&, velk::imaging::RasterOp, bool) override {}
  hv::TColor ColorToRGB(hv::TColor colour) override { return colour & 0xFFFFFF; }

 private:
  int size_ = -1;
  bool bold_ = false;
  std::array<int, 256> widths_{};
};

}  // namespace velk::bench
