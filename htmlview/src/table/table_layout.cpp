// The table's layout: column widths, row heights (spans included), the
// cells laid out in row order, captions, alignment and floating.
#include <algorithm>
#include <set>

#include "velk/htmlview/helpers.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/indent.h"

namespace velk::htmlview {

namespace {

int ColumnsWidth(const std::vector<int>& widths, std::size_t first, int span) {
  int width = 0;
  for (std::size_t i = first; i < first + static_cast<std::size_t>(span) && i < widths.size(); ++i)
    width += widths[i];
  return width;
}

}  // namespace

// The four steps share the section's fields: each leaves there what the
// next one reads (widths, row heights, the placed height).
int ThtmlTable::LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) {
  LayoutTop_ = Top = y;
  StartIndex = startIndex;
  indent.SetListLevel(y, Level);
  const int left = indent.LeftEdgeAt(y);
  const int available = indent.RightEdgeAt(y) - left;
  SetColumnWidths(canvas, available);
  SetRowHeights(canvas, y, startIndex);
  const int height = PlaceRows(canvas, y, startIndex);
  Length = startIndex - StartIndex;
  maxWidth = BoxWidth;
  AlignAndFloat(indent, y, left, available, height);
  return SectionHeight;
}

void ThtmlTable::SetColumnWidths(Canvas& canvas, int available) {
  const int wanted = SpecWidth == 0 ? available : AsPercent ? MulDivRound(available, SpecWidth, 1000) : SpecWidth;
  const int w = std::max(wanted - CellSpacing, 20);

  FixColumns();
  if (!HasPixelWidthCells || SpecWidth > 0) {
    const Ranges r = ColumnWidthRangesWithPercent(canvas, w);
    if (r.TotalMin >= w)
      Widths = r.Min;
    else if (SpecWidth > 0)
      Widths = ApplyPercentWidths(r, w);
    else
      Widths = SolvePercentages(r, w);
  } else {
    const Ranges r = ColumnWidthRanges(canvas);
    Widths = r.TotalMin >= w ? r.Min : Spread(r, w);
  }
  TableWidth = CellSpacing;
  for (int width : Widths) TableWidth += width;
  int captionMax = 0;
  Caption.Cell.CellWidthRange(canvas, CaptionMinWidth, captionMax);
  BoxWidth = std::max(TableWidth, CaptionMinWidth);
}

// Single-row cells first, then each row span (in rising order) makes its
// rows tall enough. The indexes given out here are scratch; the cells get
// their real ones when PlaceRows lays them out again.
void ThtmlTable::SetRowHeights(Canvas& canvas, int y, int startIndex) {
  const int inner = CellSpacing + 2 * CellPadding;
  std::set<int> spans = {1};
  for (auto& row : Rows) {
    row->RowHeight = 0;
    for (auto& cell : row->Cells)
      if (cell->ColSpan > 0) spans.insert(std::max(cell->RowSpan, 1));
  }
  for (int s : spans) {
    for (std::size_t k = 0; k + static_cast<std::size_t>(s) <= Rows.size(); ++k) {
      int tallest = 0;
      auto& cells = Rows[k]->Cells;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        TCellObj& cell = *cells[i];
        if (cell.ColSpan <= 0) continue;
        cell.Width = ColumnsWidth(Widths, i, cell.ColSpan);
        if (std::max(cell.RowSpan, 1) != s) continue;
        const int contentWidth = std::max(0, cell.Width - inner);
        TCellObj::HeightMemo& memo = cell.Measured;
        if (memo.Generation < 0 || memo.Generation != Generation() || memo.Width != contentWidth) {
          int scratch = startIndex, cellMax = 0;
          memo = {Generation(), contentWidth, cell.Cell.LayoutCell(canvas, y, scratch, cellMax, contentWidth)};
        }
        cell.ContentHeight = memo.Height;
        tallest = std::max(tallest, std::max(cell.ContentHeight, cell.SpecHeight - 2 * CellPadding));
      }
      const int e = tallest + 2 * CellPadding + CellSpacing;
      if (s == 1) {
        Rows[k]->RowHeight = e;
        continue;
      }
      int sum = 0;
      for (int r = 0; r < s; ++r) sum += Rows[k + static_cast<std::size_t>(r)]->RowHeight;
      if (sum < e) {
        const int each = (e - sum) / s;
        for (int r = 0; r < s; ++r) Rows[k + static_cast<std::size_t>(r)]->RowHeight += each;
        Rows[k + static_cast<std::size_t>(s) - 1]->RowHeight += e - sum - each * s;
      }
    }
  }
}

// The caption and the cells laid out in place, in reading order so that
// their character indexes follow it; the height from `y` to the bottom.
int ThtmlTable::PlaceRows(Canvas& canvas, int y, int& startIndex) {
  const int inner = CellSpacing + 2 * CellPadding;
  int cursor = y;
  CaptionHeight = 0;
  if (TopCaption) {
    int captionWidth = 0;
    CaptionHeight = Caption.Cell.LayoutCell(canvas, cursor, startIndex, captionWidth, BoxWidth);
    cursor += CaptionHeight;
  }
  const int rowsTop = cursor;
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    TCellList& row = *Rows[k];
    row.TallestCell = 0;
    auto& cells = row.Cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      TCellObj& cell = *cells[i];
      if (cell.ColSpan <= 0) continue;
      cell.Height = 0;
      for (int r = 0; r < std::max(cell.RowSpan, 1) && k + static_cast<std::size_t>(r) < Rows.size(); ++r)
        cell.Height += Rows[k + static_cast<std::size_t>(r)]->RowHeight;
      row.TallestCell = std::max(row.TallestCell, cell.Height);
      const int room = cell.Height - cell.ContentHeight - inner;
      cell.YIndent = cell.VAlign == VertAlign::Middle ? room / 2 : cell.VAlign == VertAlign::Bottom ? room : 0;
      cell.YIndent = std::max(0, cell.YIndent);
      int cellMax = 0;
      cell.Cell.LayoutCell(canvas, cursor + CellSpacing + CellPadding + cell.YIndent, startIndex, cellMax,
                           std::max(0, cell.Width - inner));
    }
    cursor += row.RowHeight;
  }
  cursor += CellSpacing;
  RowsHeight = cursor - rowsTop;
  if (!TopCaption) {
    int captionWidth = 0;
    CaptionHeight = Caption.Cell.LayoutCell(canvas, cursor, startIndex, captionWidth, BoxWidth);
    cursor += CaptionHeight;
  }
  return cursor - y;
}

// The box within the `available` width from `left`; a floating table takes
// no height in the flow, so the text beside it starts at its top.
void ThtmlTable::AlignAndFloat(IndentManager& indent, int y, int left, int available, int height) {
  BoxXOffset = 0;
  if (BoxWidth < available) {
    if (Justify == HorzAlign::Center)
      BoxXOffset = (available - BoxWidth) / 2;
    else if (Justify == HorzAlign::Right)
      BoxXOffset = available - BoxWidth;
  }
  BoxXOffset += left;
  TableXOffset = BoxXOffset + (BoxWidth - TableWidth) / 2;

  if (Float) {
    indent.AddFloat(y, BoxWidth + HSpace + 1, Justify, height);
    DrawHeight = height;
    SectionHeight = 0;
  } else {
    DrawHeight = SectionHeight = height;
  }
}

}  // namespace velk::htmlview
