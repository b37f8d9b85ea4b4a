/*
 * Drawing helpers: the width of a text prefix, a test for a white page background, word-wrapped
 * text inside a rectangle and a two-tone frame.
 */
#include "velk/htmlview/draw_helpers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "velk/htmlview/section_list.h"

namespace velk::htmlview {

int TextExtentWidth(Canvas& canvas, std::string_view text, int count) {
  // count is clamped to the text: 10 on "abc" measures all three characters, a negative count
  // none.
  count = std::clamp(count, 0, static_cast<int>(text.size()));
  return canvas.TextExtent(text.substr(0, static_cast<std::size_t>(count))).Width;
}

bool IsWhiteBackground(const TSectionList& document, Canvas& canvas) {
  const TColor background = document.GetBackground();
  // Any colour whose low 24 bits are all set counts as white whatever its high byte; otherwise
  // only the window system colour qualifies, and only when it resolves to white.
  if ((background & 0xFFFFFF) == 0xFFFFFF) return true;
  return background == clWindow && canvas.ColorToRGB(clWindow) == clWhite;
}

void DrawWrappedText(Canvas& canvas, const Rect& rect, std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end;
  }
  const int lineHeight = canvas.TextExtent("A").Height;
  canvas.SetTextAlign(TextAlign::LeftTop);
  int y = rect.Top;
  for (std::size_t next = 0; next < words.size();) {
    // Drawing stops before a line that would not fit in full; a single word wider than the
    // rectangle is still drawn on its own, clipped.
    if (y + lineHeight > rect.Bottom) break;
    // Every line takes at least one word, so the loop always advances.
    std::string line(words[next++]);
    while (next < words.size()) {
      std::string longer = line + " " + std::string(words[next]);
      if (canvas.TextExtent(longer).Width > rect.Width()) break;
      line = std::move(longer);
      ++next;
    }
    canvas.ExtTextOut(rect.Left, y, kTextClipped, rect, line);
    y += lineHeight;
  }
}

void Draw3DFrame(const TSectionList& document, Canvas& canvas, const Rect& box, bool raised) {
  const TColor light = IsWhiteBackground(document, canvas) ? clSilver : clBtnHighlight;
  const TColor dark = clBtnShadow;
  // Raised draws the left and top edges light and the right and bottom dark; sunken swaps the two.
  canvas.SetPen(raised ? light : dark);
  canvas.MoveTo(box.Left, box.Bottom);
  canvas.LineTo(box.Left, box.Top);
  canvas.LineTo(box.Right, box.Top);
  canvas.SetPen(raised ? dark : light);
  canvas.LineTo(box.Right, box.Bottom);
  canvas.LineTo(box.Left, box.Bottom);
}

}  // namespace velk::htmlview
