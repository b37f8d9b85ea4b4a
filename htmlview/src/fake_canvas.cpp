/*
 * A canvas that records each call as one text line through Add, with font metrics and text widths
 * computed only from the font's size, boldness and italics, so layout and painting yield the same
 * numbers on every run. Pixels are written only by StretchPixels, and only when Target is set.
 * System colours resolve through a small table filled in the constructor, and the palette and clip
 * calls keep just enough state to answer the next call.
 */
#include "velk/htmlview/fake_canvas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velk::htmlview {

namespace {

// Scales a size given for 12 points, rounding to nearest: base 7 at 10 points gives (70 + 6) / 12
// = 6, at 12 points exactly 7. Sizes below 1 count as 1.
int Scaled(int base, int points) { return (base * std::max(points, 1) + 6) / 12; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string RectText(const Rect& r) {
  return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
         std::to_string(r.Bottom);
}

const char* AlignName(TextAlign align) {
  switch (align) {
    case TextAlign::LeftTop: return "LeftTop";
    case TextAlign::LeftBaseline: return "LeftBaseline";
    case TextAlign::RightTop: return "RightTop";
    case TextAlign::RightBaseline: return "RightBaseline";
  }
  return "?";
}

}  // namespace

std::string ColourText(TColor colour) {
  char buffer[16];
  // At least six hex digits, zero-padded; wider values print all their digits.
  std::snprintf(buffer, sizeof buffer, "0x%06X", static_cast<unsigned>(colour));
  return buffer;
}

// Only the indices set here resolve to a listed colour; ColorToRGB gives black for any other
// system colour.
FakeCanvas::FakeCanvas() {
  systemColours_[5] = clWhite;     // window
  systemColours_[8] = clBlack;     // window text
  systemColours_[15] = clSilver;   // button face
  systemColours_[16] = 0x808080;   // button shadow
  systemColours_[18] = clBlack;    // button text
  systemColours_[20] = clWhite;    // button highlight
  font_.Name = "Times New Roman";
}

int FakeCanvas::CharWidth(const FontDesc& font) { return Scaled(7, font.Size) + (font.Bold ? 1 : 0); }

FontMetrics FakeCanvas::MetricsOf(const FontDesc& font) {
  FontMetrics m;
  // At 10 points a font is 13 high with descent 3 and ascent 10; italics add an overhang of 2.
  m.Height = Scaled(16, font.Size);
  m.Descent = Scaled(3, font.Size);
  m.Ascent = m.Height - m.Descent;
  m.Overhang = font.Italic ? 2 : 0;
  m.AveCharWidth = CharWidth(font);
  return m;
}

void FakeCanvas::SetFont(const FontDesc& font) {
  font_ = font;
  // The name is limited as FaceNameForFont limits it, so the recorded and logged name has at most
  // kMaxFaceName characters.
  font_.Name = FaceNameForFont(font.Name.Text());
  std::string line = "SetFont " + Quoted(font_.Name.Text()) + " " + std::to_string(font_.Size);
  if (font_.Bold) line += " bold";
  if (font_.Italic) line += " italic";
  if (font_.Underline) line += " underline";
  if (font_.StrikeOut) line += " strikeout";
  Add(std::move(line));
}

FontMetrics FakeCanvas::GetMetrics() { return MetricsOf(font_); }

Size FakeCanvas::TextExtent(std::string_view text) {
  // Every character is as wide as CharWidth gives, so a width is the length times that;
  // extentCalls_ counts the measurements.
  ++extentCalls_;
  return {static_cast<int>(text.size()) * CharWidth(font_), MetricsOf(font_).Height};
}

void FakeCanvas::SetTextColor(TColor colour) { Add("SetTextColor " + ColourText(colour)); }
void FakeCanvas::SetTextAlign(TextAlign align) { Add(std::string("SetTextAlign ") + AlignName(align)); }
void FakeCanvas::SetBackColor(TColor colour) { Add("SetBackColor " + ColourText(colour)); }

void FakeCanvas::TextOut(int x, int y, std::string_view text) {
  Add("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + Quoted(text));
}

void FakeCanvas::ExtTextOut(int x, int y, unsigned options, const Rect& rect, std::string_view text) {
  std::string line = "ExtTextOut " + std::to_string(x) + " " + std::to_string(y);
  if (options & kTextOpaque) line += " opaque";
  if (options & kTextClipped) line += " clipped";
  Add(line + " " + RectText(rect) + " " + Quoted(text));
}

void FakeCanvas::SetPen(TColor colour, int width) {
  Add("SetPen " + ColourText(colour) + " " + std::to_string(width));
}
void FakeCanvas::SetBrush(TColor colour) { Add("SetBrush " + ColourText(colour)); }
void FakeCanvas::SetClearBrush() { Add("SetClearBrush"); }
void FakeCanvas::MoveTo(int x, int y) { Add("MoveTo " + std::to_string(x) + " " + std::to_string(y)); }
void FakeCanvas::LineTo(int x, int y) { Add("LineTo " + std::to_string(x) + " " + std::to_string(y)); }
void FakeCanvas::Rectangle(const Rect& r) { Add("Rectangle " + RectText(r)); }
void FakeCanvas::Ellipse(const Rect& r) { Add("Ellipse " + RectText(r)); }
void FakeCanvas::FillRect(const Rect& r, TColor colour) { Add("FillRect " + RectText(r) + " " + ColourText(colour)); }

void FakeCanvas::FillRegion(const Region& region, TColor colour) {
  // The log shows only the region's bounds and holes, not its shape.
  std::string line = "FillRegion " + RectText(region.Bounds()) + " " + ColourText(colour);
  for (const Rect& hole : region.Holes()) line += " minus " + RectText(hole);
  Add(std::move(line));
}

void FakeCanvas::StretchPixels(const imaging::Bitmap32& source, const Rect& dest, imaging::RasterOp op,
                               bool maskMode) {
  static const char* const kOps[] = {"copy", "and", "xor", "or"};
  Add("StretchPixels " + std::to_string(source.width) + "x" + std::to_string(source.height) + " " +
      kOps[static_cast<int>(op)] + " " + RectText(dest));
  // Pixels are stretched onto Target only when one is attached; the log line is written either
  // way.
  if (Target) imaging::StretchOnto(*Target, source, dest.Left, dest.Top, dest.Width(), dest.Height(), op);
}

void FakeCanvas::PushClip(const Rect& r) {
  clips_.push_back(r);
  Add("PushClip " + RectText(r));
}

void FakeCanvas::PopClip() {
  // Popping with no clip pushed only writes the log line.
  if (!clips_.empty()) clips_.pop_back();
  Add("PopClip");
}

PaletteHandle FakeCanvas::SelectPalette(PaletteHandle palette, bool background) {
  Add("SelectPalette " + std::to_string(palette) + (background ? " background" : ""));
  // Returns the palette selected before and keeps the new one for the next call.
  return std::exchange(palette_, palette);
}

void FakeCanvas::RealizePalette() { Add("RealizePalette"); }

TColor FakeCanvas::ColorToRGB(TColor colour) {
  // A colour with the system flag is looked up by its low byte, and one missing from the table
  // resolves to black; other colours lose their high byte.
  if (colour & kSystemColour) {
    auto it = systemColours_.find(static_cast<int>(colour & 0xFF));
    return it == systemColours_.end() ? clBlack : it->second;
  }
  return colour & 0xFFFFFF;
}

}  // namespace velk::htmlview
