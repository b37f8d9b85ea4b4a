#pragma once
// Drawing helpers shared by the viewer's sections, over the canvas.
#include <string_view>

#include "velk/htmlview/canvas.h"

namespace velk::htmlview {

class TSectionList;

// The width of the first `count` characters of `text` in the current font.
int TextExtentWidth(Canvas& canvas, std::string_view text, int count);

// Whether the document's background counts as white for 3-D edges: its low
// 24 bits all set, or the system window colour when that shows white.
bool IsWhiteBackground(const TSectionList& document, Canvas& canvas);

// Draws `text` word by word inside `rect`, top-left aligned: words are taken
// at blanks and a line is ended when the next word would pass the width; a
// word wider than the rectangle goes alone on a line of its own, clipped. No
// line is drawn whose height (that of "A") would pass the bottom.
void DrawWrappedText(Canvas& canvas, const Rect& rect, std::string_view text);

// A one-pixel raised or sunken frame: from (left, bottom) up and across to
// (right, top) in the first colour, then down and back to (left, bottom) in
// the second. Raised: light then dark; sunken: dark then light. Light is
// silver on a white background, else the button highlight; dark is the
// button shadow.
void Draw3DFrame(const TSectionList& document, Canvas& canvas, const Rect& box, bool raised);

}  // namespace velk::htmlview
