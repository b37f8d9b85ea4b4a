/*
 * Two container controls on native windows. Panel paints its own one-pixel bevel and a centred
 * one-line caption, and GroupBox uses the system group-box button. Each overrides AlignRect so
 * aligned children sit inside the frame, and for GroupBox below the caption line.
 */
#include "velk/ui/std_controls.h"

namespace velk::ui {

Panel::Panel(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent, {.windowClass = kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        .exStyle = WS_EX_CONTROLPARENT,
                        .width = 185,
                        .height = 41});
}

void Panel::SetBevelOuter(Bevel bevel) {
  bevel_ = bevel;
  // The whole window is erased and repainted because WM_PAINT draws a different edge. Realigning
  // is needed because a bevel adds or removes a one-pixel inset.
  InvalidateRect(Handle(), nullptr, TRUE);
  Realign();
}

void Panel::SetText(std::string_view text) {
  Control::SetText(text);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Panel::SetBorderWidth(int width) {
  borderWidth_ = width < 0 ? 0 : width;
  Realign();
}

RECT Panel::AlignRect() const {
  RECT r = Control::AlignRect();
  // Example: with a bevel and borderWidth_ 4, the rectangle shrinks by 5 on each side, the bevel's
  // pixel plus the border.
  if (bevel_ != Bevel::None) InflateRect(&r, -1, -1);
  InflateRect(&r, -borderWidth_, -borderWidth_);
  return r;
}

LRESULT Panel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    RECT r{};
    GetClientRect(Handle(), &r);
    if (bevel_ != Bevel::None)
      DrawEdge(dc, &r, bevel_ == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    std::string text = Text();
    if (!text.empty()) {
      // The previous font is selected back before EndPaint, so the DC is returned as it was found.
      HGDIOBJ old = SelectObject(dc, GetFont().Handle());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetFont().FontColor == clDefault ? GetSysColor(COLOR_BTNTEXT) : GetFont().FontColor);
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
    }
    EndPaint(Handle(), &paint);
    return 0;
  }
  return Control::WndProc(message, wParam, lParam);
}

GroupBox::GroupBox(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent, {.windowClass = "BUTTON",
                        .style = WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS,
                        .exStyle = WS_EX_CONTROLPARENT,
                        .width = 185,
                        .height = 105});
}

RECT GroupBox::AlignRect() const {
  RECT r = Control::AlignRect();
  HDC dc = GetDC(Handle());
  HGDIOBJ old = SelectObject(dc, GetFont().Handle());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  // Children start below the caption. A font with tmHeight 13 moves the top down 13, then the
  // sides and bottom are inset by 2 to clear the frame.
  r.top += metrics.tmHeight;
  InflateRect(&r, -2, 0);
  r.bottom -= 2;
  return r;
}

}  // namespace velk::ui
