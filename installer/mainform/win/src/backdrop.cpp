/*
 * Draws the backdrop control, a gradient from the start colour to the end colour in the chosen
 * direction, which PaintBackdrop fills over the whole client area through a GDI canvas. Each
 * setter stores its value and invalidates the window, so the next WM_PAINT redraws with it.
 * WM_PRINTCLIENT runs the same Paint on a context the caller passes in, and that is how a child
 * label gets the picture that lies under it.
 */
#include "velk/installer/backdrop.h"

#include "velk/installer/gdi_decor_canvas.h"

namespace velk::installer {

TBackdrop::TBackdrop(ui::Component* owner, ui::Control* parent) : MainDecoration(owner) {
  // The children paint their own part (a transparent label asks for the
  // backdrop's picture under it).
  CreateHandle(parent, {.windowClass = ui::kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        .exStyle = WS_EX_CONTROLPARENT,
                        .width = 185,
                        .height = 41});
  SetAlign(ui::Align::Client);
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

// Only the gradient settings and the alignment are copied. The name, tag and bounds stay the
// target's own.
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
    // The context comes in wParam, and there is no BeginPaint here, so the window's update region
    // is left as it is.
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    default: return ui::Control::WndProc(message, wParam, lParam);
  }
}

}  // namespace velk::installer
