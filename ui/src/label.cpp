#include "velk/scope_guard.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {

namespace {

// The size of a label's caption in a font: measured on a memory device
// context made once (a window's own context costs a round trip to the window
// server under Wine, and forms place hundreds of labels). Without wrap, one
// line.
SIZE MeasureCaption(const Font& font, const std::string& caption, bool wrap, int wrapWidth) {
  static HDC dc = CreateCompatibleDC(nullptr);  // kept for the whole run
  // An empty caption still takes one line.
  const char* text = caption.empty() ? " " : caption.c_str();
  const int length = caption.empty() ? 1 : static_cast<int>(caption.size());
  HGDIOBJ old = SelectObject(dc, font.Handle());
  RECT r{0, 0, wrap ? wrapWidth : 0, 0};
  DrawTextA(dc, text, length, &r, DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : 0));
  // Some renderers (Wine's with scalable substitutes) place glyphs a little
  // wider than the measured advances: half a character of slack keeps the
  // last one whole.
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  return {r.right - r.left + metrics.tmAveCharWidth / 2, r.bottom - r.top};
}

}  // namespace

Label::Label(Component* owner, Control* parent) : Label(owner, parent, "", 0, 0) {}

Label::Label(Component* owner, Control* parent, std::string_view caption, int left, int top) : Control(owner) {
  // Made at the size of its caption, so that the first adjustment finds
  // nothing to move.
  const std::string text(caption);
  const SIZE size = MeasureCaption(parent && ParentFont() ? parent->GetFont() : GetFont(), text, false, 0);
  CreateHandle(parent, {.windowClass = "STATIC",
                        .style = WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOTIFY,
                        .left = left,
                        .top = top,
                        .width = static_cast<int>(size.cx),
                        .height = static_cast<int>(size.cy),
                        .text = text.c_str()});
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
  const SIZE size = MeasureCaption(GetFont(), Text(), wordWrap_, wordWrap_ ? Width() : 0);
  const int width = wordWrap_ ? Width() : static_cast<int>(size.cx);
  // An unchanged size needs no resize (forms place hundreds of labels).
  if (width != Width() || size.cy != Height())
    SetWindowPos(Handle(), nullptr, 0, 0, width, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::CommandNotify(WORD code) {
  if (code == STN_CLICKED) Click();
}

}  // namespace velk::ui
