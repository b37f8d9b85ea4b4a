/*
 * A cell holds an ordered list of sections laid out top to bottom, each starting where the heights
 * of those before it end. A section that throws EProcessError while being laid out or measured is
 * dropped: it is marked, given no height and no characters, and reported to the owning document,
 * and every later pass skips it. LayoutCell has to run before drawing and lookups, since it sets
 * Indent.Width, LayoutTop and the character range that DrawCell, FindCharAt and CharAtPos read.
 */
#include "velk/htmlview/cell.h"

#include <algorithm>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview {

void TCell::AppendSection(std::unique_ptr<TSectionBase> section) {
  if (!section) return;
  section->CloseText();
  // A text section knows its document from its making; a cell made without
  // one (a test's) leaves it so.
  if (ParentSectionList) section->ParentSectionList = ParentSectionList;
  section->ComputeFixedHeight();
  Sections.push_back(std::move(section));
}

void TCell::RefreshFonts() {
  for (auto& s : Sections)
    if (!s->Dropped) s->RefreshFonts();
}

// Walks the sections kept with a running top, each half-open: with heights 10 and 20, y 15 falls
// in the second, at top 10. The returned index is the position in Sections, so dropped sections
// count in it.
std::optional<TCell::SectionPlace> TCell::SectionAtY(int y) const {
  int top = 0;
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    TSectionBase* s = Sections[i].get();
    if (s->Dropped) continue;
    if (top + s->SectionHeight > y) return SectionPlace{s, top, i};
    top += s->SectionHeight;
  }
  return std::nullopt;
}

void TCell::Drop(TSectionBase& section, int index, const char* message) {
  section.Dropped = true;
  section.SectionHeight = section.DrawHeight = 0;
  section.StartIndex = index;
  section.Length = 0;
  ParentSectionList->ReportProcessError(message);
}

// startIndex comes in as the cell's first character index and goes out past its last; maxWidth
// becomes the widest section. The height returned reaches at least as far as any float extends
// below y.
int TCell::LayoutCell(Canvas& canvas, int y, int& startIndex, int& maxWidth, int width) {
  Indent.ClearFloats();
  Indent.SetEdges(0, width);
  Indent.Width = width;
  LayoutTop = y;
  StartIndex = startIndex;
  int height = 0;
  maxWidth = 0;
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    const int before = startIndex;
    int sectionMax = 0;
    if (ParentSectionList) ++ParentSectionList->sectionLayouts_;
    try {
      height += s->LayoutSection(canvas, y + height, startIndex, sectionMax, Indent);
    } catch (const EProcessError& e) {
      // Rewinding startIndex makes the dropped section own no characters, so the next section
      // starts where this one would have.
      startIndex = before;
      Drop(*s, before, e.what());
      continue;
    }
    maxWidth = std::max(maxWidth, sectionMax);
  }
  Length = startIndex - StartIndex;
  return std::max(height, Indent.FloatsBottom() - y);
}

// The cell's minimum is the largest section minimum, since every section must fit the one width; a
// section that throws here is dropped at its own start index.
void TCell::CellWidthRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  minWidth = maxWidth = 0;
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    int low = 0, high = 0;
    try {
      s->WidthRange(canvas, low, high);
    } catch (const EProcessError& e) {
      Drop(*s, s->StartIndex, e.what());
      continue;
    }
    minWidth = std::max(minWidth, low);
    maxWidth = std::max(maxWidth, high);
  }
}

int TCell::DrawCell(Canvas& canvas, const Rect& clip, int y, int x, int clipWidth) {
  // Only the edges follow x; the width is the one LayoutCell set.
  Indent.LeftEdge = x;
  Indent.RightEdge = x + Indent.Width;
  Indent.ClipWidth = clipWidth;
  for (auto& s : Sections)
    if (!s->Dropped) y = s->DrawSection(canvas, clip, y, x, Indent);
  return y;
}

bool TCell::GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) {
  int top = 0;
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    // A hit counts only inside the drawn part of a section, but the next section starts after its
    // full SectionHeight; y is passed relative to that section's top.
    if (y >= top && y < top + s->DrawHeight && s->GetUrlAt(canvas, x, y - top, control, url)) return true;
    top += s->SectionHeight;
  }
  return false;
}

bool TCell::GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) {
  int top = 0;
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    if (y >= top && y < top + s->DrawHeight && s->GetImageAt(x, y - top, image, imageX, imageY)) return true;
    top += s->SectionHeight;
  }
  return false;
}

int TCell::FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) {
  auto place = SectionAtY(y);
  if (!place) return -1;
  const int index = place->Section->FindCharAt(canvas, x, y - place->Top, hit);
  // LineTop comes back relative to the section and is turned into document coordinates here; a hit
  // already claimed by a nested cell keeps that cell.
  hit.LineTop += LayoutTop + place->Top;
  if (index >= 0 && !hit.Cell) hit.Cell = this;
  return index;
}

int TCell::SearchText(int start, std::string_view text, bool matchCase) {
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    const int found = s->SearchText(start, text, matchCase);
    if (found >= 0) return found;
  }
  return -1;
}

bool TCell::CharPosToXY(Canvas& canvas, int index, int& x, int& y) {
  for (auto& s : Sections)
    if (!s->Dropped && s->CharPosToXY(canvas, index, x, y)) return true;
  return false;
}

bool TCell::CharAtPos(int index, char& character, TSectionBase*& section) {
  // The range includes the index just past the last character.
  if (index < StartIndex || index > StartIndex + Length) return false;
  for (auto& s : Sections)
    if (!s->Dropped && s->CharAtPos(index, character, section)) return true;
  return false;
}

void TCell::CopyToClipboard() {
  const TSectionList& document = *ParentSectionList;
  if (document.SelStart >= document.SelEnd) return;
  for (auto& s : Sections) {
    if (s->Dropped) continue;
    // Sections follow character order, so the walk stops at the first one starting at or after
    // SelEnd; a section is copied when its range overlaps the selection.
    if (s->StartIndex >= document.SelEnd) break;
    if (s->StartIndex + s->Length > document.SelStart) s->CopyToClipboard();
  }
}

void ReadSpecWidth(const TAttribute& width, int& specWidth, bool& asPercent) {
  if (width.Text.find('%') != std::string::npos) {
    // Percentages are kept in tenths: 50% becomes 500 with asPercent set. A percentage outside 1
    // to 100, or a plain width that is not positive, leaves both outputs untouched.
    if (width.Value >= 1 && width.Value <= 100) {
      specWidth = width.Value * 10;
      asPercent = true;
    }
  } else if (width.Value > 0) {
    specWidth = width.Value;
  }
}

TCellObj::TCellObj(TSectionList* document, VertAlign verticalAlignment, const TAttributeList& attributes)
    : VAlign(verticalAlignment), Cell(document) {
  // Spans of 1 or less leave the defaults in place, and attributes not listed are ignored.
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case BgColorSy:
        ReadDocumentColor(a.Text, Cell.Background, Cell.HasBackground);
        break;
      case ColSpanSy:
        if (a.Value > 1) ColSpan = a.Value;
        break;
      case RowSpanSy:
        if (a.Value > 1) RowSpan = a.Value;
        break;
      case WidthSy:
        ReadSpecWidth(a, SpecWidth, AsPercent);
        break;
      case HeightSy:
        SpecHeight = a.Value;
        break;
      default:
        break;
    }
  }
}

}  // namespace velk::htmlview
