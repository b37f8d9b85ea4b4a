/*
 * Draws the marker in front of each list item. Unordered items (and TDListItem, which inherits the
 * same drawing) paint a small circle, filled with a colour picked by nesting level when the
 * background counts as light. Ordered items print right-aligned marker text built by
 * ListMarkerText in the item's own font. Each constructor sets ListKind (1 ordered, 2 unordered, 3
 * for TDListItem) after the base constructor has run.
 */
#include "velk/htmlview/lists.h"

#include <algorithm>

#include "velk/htmlview/section_list.h"
#include "velk/htmlview/vocabulary.h"

namespace velk::htmlview {

namespace {

// The bullet's colour by level on a light background: navy, maroon, red.
bool BulletColour(int level, TColor& colour) {
  // Levels repeat in threes, so 1 and 4, 2 and 5, and 0 and 3 share a colour. For any other level
  // it returns false and leaves `colour` untouched.
  switch (level) {
    case 1:
    case 4: colour = 0x800000; return true;
    case 2:
    case 5: colour = 0x000080; return true;
    case 0:
    case 3: colour = 0x0000FF; return true;
    default: return false;  // deeper levels keep the canvas's colours
  }
}

// Counts as light when the background is clBtnFace, or its low 24 bits are white or silver, or it
// is clWindow and that resolves to white on this canvas.
bool LightBackground(const TSectionList& document, Canvas& canvas) {
  const TColor b = document.GetBackground();
  if (b == clBtnFace || (b & 0xFFFFFF) == clWhite || (b & 0xFFFFFF) == clSilver) return true;
  return b == clWindow && canvas.ColorToRGB(clWindow) == clWhite;
}

}  // namespace

// Example: ('c', 3) gives "c.", and ('a', 30) is clamped to the 26th letter, "z.". Roman numbering
// stops at the 20th table entry. A number of zero or below, or an unknown type, prints as decimal,
// so 0 gives "0.".
std::string ListMarkerText(char numberType, int number) {
  std::string text;
  if (number >= 1 && (numberType == 'A' || numberType == 'a'))
    text = static_cast<char>(numberType + std::min(number - 1, 25));
  else if (number >= 1 && numberType == 'I')
    text = kHighRoman[static_cast<std::size_t>(std::min(number, 20) - 1)];
  else if (number >= 1 && numberType == 'i')
    text = kLowRoman[static_cast<std::size_t>(std::min(number, 20) - 1)];
  else
    text = std::to_string(number);
  return text + ".";
}

TUListItem::TUListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font)
    : TSection(document, level, link, font, HorzAlign::Left) {
  ListKind = 2;
}

void TUListItem::DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) {
  // A Plain item draws no bullet.
  if (Plain) return;
  // The circle is 5 by 5 pixels, centred 8 pixels left of markerX and halfway up the line.
  const int cx = markerX - 8, cy = lineBottom - lineHeight / 2;
  const Rect circle{cx - 2, cy - 2, cx + 3, cy + 3};
  const TSectionList& document = Document();
  if (LightBackground(document, canvas)) {
    TColor colour = 0;
    if (BulletColour(ListLevel, colour)) {
      canvas.SetPen(colour);
      canvas.SetBrush(colour);
    }
  } else {
    // On a background that is not light, only the outline is drawn, in the canvas's current pen.
    canvas.SetClearBrush();
  }
  canvas.Ellipse(circle);
  // The brush is put back to the document's background for whatever paints next.
  canvas.SetBrush(document.GetBackground());
}

TDListItem::TDListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font)
    : TUListItem(document, level, link, font) {
  ListKind = 3;
}

TOListItem::TOListItem(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font,
                       char numberType, int number)
    : TUListItem(document, level, link, font), NumberType(numberType) {
  ListKind = 1;
  ItemNumber = number;
}

void TOListItem::DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) {
  // The marker font is acquired once, from the item's base font, and is then reused from
  // markerFont_.
  if (!markerFont_) markerFont_ = Document().Fonts().Acquire(BaseFont().Desc());
  canvas.SelectFont(*markerFont_);
  canvas.SetTextColor(BaseFont().Color);
  // Right alignment at markerX - 5 on the baseline makes markers of different widths end at the
  // same x.
  canvas.SetTextAlign(TextAlign::RightBaseline);
  canvas.TextOut(markerX - 5, baseline, ListMarkerText(NumberType, ItemNumber));
}

}  // namespace velk::htmlview
