#include "velk/scope_guard.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {

namespace {

// The size of a label's caption in a font: measured on a memory device
// context made once (a window's own context costs a round trip to the window
// server under Wine, and forms place hundreds of labels). Without wrap, one
// line.
// How a caption is laid out, measured and drawn alike.
UINT CaptionFormat(bool wrap) { return DT_LEFT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : 0); }

SIZE MeasureCaption(const Font& font, const std::string& caption, bool wrap, int wrapWidth) {
  static HDC dc = CreateCompatibleDC(nullptr);  // kept for the whole run
  // An empty caption still takes one line.
  const char* text = caption.empty() ? " " : caption.c_str();
  const int length = caption.empty() ? 1 : static_cast<int>(caption.size());
  HGDIOBJ old = SelectObject(dc, font.Handle());
  RECT r{0, 0, wrap ? wrapWidth : 0, 0};
  DrawTextA(dc, text, length, &r, DT_CALCRECT | CaptionFormat(wrap));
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
  // No window of its own: the parent draws it (forms place hundreds of
  // labels, and every window made and moved costs requests to the window
  // server). Made at the size of its caption.
  const std::string text(caption);
  const SIZE size = MeasureCaption(parent && ParentFont() ? parent->GetFont() : GetFont(), text, false, 0);
  CreateGraphic(parent, {.windowClass = "",
                         .style = WS_VISIBLE,
                         .left = left,
                         .top = top,
                         .width = static_cast<int>(size.cx),
                         .height = static_cast<int>(size.cy),
                         .text = text.c_str()});
  AdjustSize();
}

void Label::PaintGraphic(HDC dc, const RECT& bounds) {
  const std::string text = Text();
  if (text.empty()) return;
  RECT r = bounds;
  SelectObject(dc, GetFont().Handle());
  SetBkMode(dc, TRANSPARENT);
  const Color color = GetFont().FontColor;
  SetTextColor(dc, !Enabled() ? GetSysColor(COLOR_GRAYTEXT) : color == clDefault ? GetSysColor(COLOR_BTNTEXT) : color);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, CaptionFormat(wordWrap_));
}

LRESULT Label::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A press on the caption is a click, as on a notifying static text.
  if (message == WM_LBUTTONDOWN) {
    Click();
    return 0;
  }
  return Control::WndProc(message, wParam, lParam);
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
  InvalidateGraphic();
  AdjustSize();
}

void Label::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  AdjustSize();
}

void Label::AdjustSize() {
  if (!autoSize_ || adjusting_) return;
  const auto adjusting = Temporarily(adjusting_, true);
  const SIZE size = MeasureCaption(GetFont(), Text(), wordWrap_, wordWrap_ ? Width() : 0);
  const int width = wordWrap_ ? Width() : static_cast<int>(size.cx);
  // An unchanged size needs no resize (forms place hundreds of labels).
  if (width != Width() || size.cy != Height()) Control::SetBounds(Left(), Top(), width, size.cy);
}

}  // namespace velk::ui
