#include "velk/installer/backdrop.h"

#include "velk/installer/gdi_decor_canvas.h"

namespace velk::installer {

namespace {
MainInstance<TBackdrop>& Registry() {
  static MainInstance<TBackdrop> registry;
  return registry;
}
}  // namespace

TBackdrop::TBackdrop(ui::Component* owner, ui::Control* parent) : ui::Control(owner) {
  // The children paint their own part (a transparent label asks for the
  // backdrop's picture under it).
  CreateHandle(parent, {.windowClass = ui::kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        .exStyle = WS_EX_CONTROLPARENT,
                        .width = 185,
                        .height = 41});
  SetAlign(ui::Align::Client);
}

TBackdrop::~TBackdrop() { Registry().Destroyed(this); }

TBackdrop* TBackdrop::Main() { return Registry().Get(); }

void TBackdrop::SetTag(int tag) {
  ui::Control::SetTag(tag);
  Registry().TagChanged(this, tag);
}

void TBackdrop::Repaint() {
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TBackdrop::SetDirection(TDirection value) {
  direction_ = value;
  Repaint();
}

void TBackdrop::SetStartColor(DecorColor value) {
  startColor_ = value;
  Repaint();
}

void TBackdrop::SetEndColor(DecorColor value) {
  endColor_ = value;
  Repaint();
}

void TBackdrop::Assign(const TBackdrop& source) {
  direction_ = source.direction_;
  startColor_ = source.startColor_;
  endColor_ = source.endColor_;
  SetAlign(source.GetAlign());
  Repaint();
}

void TBackdrop::Paint(HDC dc) {
  GdiDecorCanvas canvas(dc);
  PaintBackdrop(canvas, ClientWidth(), ClientHeight(), direction_, startColor_, endColor_);
}

LRESULT TBackdrop::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the gradient covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      Paint(dc);
      EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    default: return ui::Control::WndProc(message, wParam, lParam);
  }
}

}  // namespace velk::installer
