#include "velk/scope_guard.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {

Label::Label(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent,
               {.windowClass = "STATIC", .style = WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOTIFY, .width = 65, .height = 13});
  AdjustSize();
}

void Label::SetText(std::string_view text) {
  Control::SetText(text);
  AdjustSize();
}

void Label::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustSize();
}

void Label::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  LONG style = GetWindowLongA(Handle(), GWL_STYLE) & ~SS_TYPEMASK;
  SetWindowLongA(Handle(), GWL_STYLE, style | (value ? SS_LEFT : SS_LEFTNOWORDWRAP));
  InvalidateRect(Handle(), nullptr, TRUE);
  AdjustSize();
}

void Label::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  AdjustSize();
}

void Label::AdjustSize() {
  if (!autoSize_ || adjusting_ || !Handle()) return;
  const auto adjusting = Temporarily(adjusting_, true);
  const std::string caption = Text();
  // An empty caption still takes one line.
  const char* text = caption.empty() ? " " : caption.c_str();
  int length = caption.empty() ? 1 : static_cast<int>(caption.size());
  HDC dc = GetDC(Handle());
  HGDIOBJ old = SelectObject(dc, GetFont().Handle());
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  DrawTextA(dc, text, length, &r,
            DT_CALCRECT | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0));
  // Some renderers (Wine's with scalable substitutes) place glyphs a little
  // wider than the measured advances: half a character of slack keeps the
  // last one whole.
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  int width = wordWrap_ ? Width() : r.right - r.left + metrics.tmAveCharWidth / 2;
  // An unchanged size needs no resize (forms place hundreds of labels).
  if (width != Width() || r.bottom - r.top != Height())
    SetWindowPos(Handle(), nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::CommandNotify(WORD code) {
  if (code == STN_CLICKED) Click();
}

}  // namespace velk::ui
