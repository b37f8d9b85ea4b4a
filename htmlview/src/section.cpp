#include "velk/htmlview/section.h"

#include "velk/htmlview/indent.h"

namespace velk::htmlview {

int TSectionBase::LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) {
  // Known from the layout, before any paint: pages are cut from it.
  Top = y;
  StartIndex = startIndex;  // no characters: the index is not advanced
  DrawHeight = SectionHeight;
  maxWidth = indent.Width;
  return SectionHeight;
}

int TSectionBase::DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) {
  Top = y;
  return y + SectionHeight;
}

}  // namespace velk::htmlview
