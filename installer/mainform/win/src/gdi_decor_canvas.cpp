/*
 * Puts the decoration canvas on a GDI device context by turning each drawing call into GDI calls.
 * Each call creates its own brush and puts back whatever it changes on the context. Fonts form a
 * stack: PushFont selects a new font and records the object it replaced, and PopFont reselects
 * that object and then deletes its own font. The destructor pops whatever is left, so the context
 * ends up with the font it started with.
 */
#include "velk/installer/gdi_decor_canvas.h"

#include <cstring>

#include "velk/win_handles.h"

namespace velk::installer {

GdiDecorCanvas::GdiDecorCanvas(HDC dc) : dc_(dc) {}

GdiDecorCanvas::~GdiDecorCanvas() {
  while (!fonts_.empty()) PopFont();
}

DecorColor GdiDecorCanvas::ColorToRGB(DecorColor colour) {
  // A colour with the kSystemColor bit names a system colour by its low byte, so kSystemColor |
  // COLOR_BTNFACE gives GetSysColor(COLOR_BTNFACE). Any other colour keeps its low 24 bits as RGB.
  if (colour & kSystemColor) return GetSysColor(static_cast<int>(colour & 0xFF));
  return colour & 0xFFFFFF;
}

void GdiDecorCanvas::FillRect(const DecorRect& r, DecorColor colour) {
  // An empty or inverted rectangle draws nothing and creates no brush.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const win::GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(colour)));
  const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(dc_, &rect, brush.Get());
}

void GdiDecorCanvas::FillPolygon(const std::vector<DecorPoint>& points, DecorColor colour) {
  // Fewer than three points enclose no area, so nothing is drawn.
  if (points.size() < 3) return;
  std::vector<POINT> corners;
  corners.reserve(points.size());
  for (const DecorPoint& p : points) corners.push_back({p.X, p.Y});
  const win::GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(colour)));
  const win::SelectedObject withBrush(dc_, brush.Get());
  // The null pen draws no outline, so the polygon shows only the brush's fill.
  const win::SelectedObject withPen(dc_, GetStockObject(NULL_PEN));
  Polygon(dc_, corners.data(), static_cast<int>(corners.size()));
}

void GdiDecorCanvas::PushFont(const DecorFont& font) {
  LOGFONTA logFont{};
  logFont.lfHeight = font.Height;
  logFont.lfEscapement = font.Escapement;
  // Escapement and orientation get the same value, so each character turns with the line of text.
  logFont.lfOrientation = font.Escapement;
  logFont.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = font.Italic;
  logFont.lfUnderline = font.Underline;
  logFont.lfCharSet = static_cast<BYTE>(font.Charset);
  logFont.lfOutPrecision = static_cast<BYTE>(font.OutPrecision);
  logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logFont.lfQuality = DEFAULT_QUALITY;
  logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Face names hold at most 31 characters.
  std::strncpy(logFont.lfFaceName, font.Name.c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectA(&logFont);
  // If the font cannot be made, the stock GUI font is selected instead and a null font is
  // recorded. PopFont then restores the context but has nothing to delete.
  HGDIOBJ previous = SelectObject(dc_, made ? made : GetStockObject(DEFAULT_GUI_FONT));
  fonts_.push_back({made, previous});
}

void GdiDecorCanvas::PopFont() {
  if (fonts_.empty()) return;
  // The previous object is reselected before the delete, so the font is no longer in the context
  // when it goes.
  const Selected top = fonts_.back();
  fonts_.pop_back();
  SelectObject(dc_, top.previous);
  if (top.font) DeleteObject(top.font);
}

DecorSize GdiDecorCanvas::TextExtent(std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
  return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

void GdiDecorCanvas::PutText(int x, int y, std::string_view text, DecorColor colour) {
  // The transparent mode stops the text's cells from painting over what lies behind them, and the
  // top-left alignment makes x and y the text's top-left corner. All three settings are put back
  // after the text is drawn.
  const int oldMode = SetBkMode(dc_, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc_, ColorToRGB(colour));
  const UINT oldAlign = SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
  SetTextAlign(dc_, oldAlign);
  SetTextColor(dc_, oldColour);
  SetBkMode(dc_, oldMode);
}

}  // namespace velk::installer
