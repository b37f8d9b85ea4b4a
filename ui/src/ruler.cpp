/*
 * Two controls: a panel that paints its own text and reports resizes, and a label that turns
 * left-button presses, moves and releases into events carrying client coordinates. The ruler fills
 * its client area with the button-face colour and draws its text on one line, at the bottom left,
 * with tabs expanded. Setting the text invalidates the window, so the next WM_PAINT draws the new
 * text. The marker captures the mouse on press and releases it on button up, so moves keep
 * arriving while the button is held outside the label.
 */
#include "velk/ui/ruler.h"

#include <windowsx.h>

namespace velk::ui {

Ruler::Ruler(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent, {.windowClass = kPanelClass, .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        .width = 400, .height = 26});
}

void Ruler::SetText(std::string_view text) {
  Control::SetText(text);
  InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT Ruler::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    RECT r{};
    GetClientRect(Handle(), &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const std::string text = Text();
    // The previous font is kept so it can be selected back into the DC before EndPaint.
    HGDIOBJ old = SelectObject(dc, GetFont().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(Handle(), &paint);
    return 0;
  }
  if (message == WM_SIZE) {
    // The base handling finishes before any OnResize handler runs.
    LRESULT result = Control::WndProc(message, wParam, lParam);
    Fire(OnResize, this);
    return result;
  }
  return Control::WndProc(message, wParam, lParam);
}

RulerMarker::RulerMarker(Component* owner, Control* parent) : Label(owner, parent) {}

LRESULT RulerMarker::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed, so while the mouse is captured a position left of or above the
  // label stays negative.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      CaptureMouse();
      Fire(OnMouseDown, this, x, y);
      return 0;
    case WM_MOUSEMOVE:
      Fire(OnMouseMove, this, x, y);
      return 0;
    case WM_LBUTTONUP:
      ReleaseMouse();
      Fire(OnMouseUp, this, x, y);
      return 0;
  }
  return Label::WndProc(message, wParam, lParam);
}

}  // namespace velk::ui
