/*
 * A push button that also draws a bitmap glyph near its left edge. The button paints as usual,
 * then the glyph is drawn over it, centred vertically and greyed when the button is disabled.
 */
#include "velk/ui/bit_btn.h"

#include "velk/win_handles.h"

namespace velk::ui {

BitBtn::BitBtn(Component* owner, Control* parent) : Button(owner, parent) {}

void BitBtn::SetGlyph(HBITMAP glyph) {
  // Setting the same glyph again does nothing and skips the repaint.
  if (glyph == glyph_.Get()) return;
  glyph_.Reset(glyph);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void BitBtn::PaintGlyph(HDC dc) {
  BITMAP bitmap{};
  if (!glyph_ || !GetObjectA(glyph_.Get(), sizeof(bitmap), &bitmap)) return;
  RECT r{};
  GetClientRect(Handle(), &r);
  // In a client area 25 pixels high, a 16-pixel glyph gets top (25-16)/2 = 4.
  const int top = (r.bottom - r.top - bitmap.bmHeight) / 2;
  // An x of 4 keeps the glyph off the left edge, and a width and height of 0 let DrawState use the
  // bitmap's own size.
  DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(glyph_.Get()), 0, 4, top, 0, 0,
             DST_BITMAP | (IsWindowEnabled(Handle()) ? DSS_NORMAL : DSS_DISABLED));
}

LRESULT BitBtn::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = Button::WndProc(message, wParam, lParam);
  if (message == WM_PAINT && glyph_) {
    PaintGlyph(win::WindowDC(Handle()).Get());
  } else if (message == WM_PRINTCLIENT) {
    PaintGlyph(reinterpret_cast<HDC>(wParam));
  }
  return result;
}

}  // namespace velk::ui
