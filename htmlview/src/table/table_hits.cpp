// The table's hit tests and its traversal order (caption at top, the cells
// row by row and left to right, caption at bottom).
#include "velk/htmlview/html_table.h"

namespace velk::htmlview {

template <typename Visit>
bool ThtmlTable::EachCell(Visit visit) {
  if (TopCaption && visit(Caption.Cell)) return true;
  for (auto& row : Rows)
    for (auto& cell : row->Cells)
      if (cell->ColSpan > 0 && visit(cell->Cell)) return true;
  return !TopCaption && visit(Caption.Cell);
}

TCell* ThtmlTable::Locate(int x, int y, int& cellY) {
  if (y < 0 || y >= DrawHeight) return nullptr;
  const int captionTop = TopCaption ? 0 : RowsHeight;
  const int rowsTop = TopCaption ? CaptionHeight : 0;
  if (y >= captionTop && y < captionTop + CaptionHeight) {
    const int boxX = PaintedX - TableXOffset + BoxXOffset;
    if (x < boxX || x >= boxX + BoxWidth) return nullptr;
    cellY = y - captionTop;
    return &Caption.Cell;
  }
  if (x < PaintedX || x >= PaintedX + TableWidth) return nullptr;
  // Every real cell's own box: walking rows and columns would land on the
  // placeholders below a row span, and the lower part of the cell would
  // find nothing.
  const int rowsY = y - rowsTop;
  int top = 0;
  for (auto& row : Rows) {
    int left = PaintedX;
    for (std::size_t i = 0; i < row->Cells.size(); ++i) {
      TCellObj& cell = *row->Cells[i];
      if (cell.ColSpan > 0 && x >= left && x < left + cell.Width && rowsY >= top && rowsY < top + cell.Height) {
        cellY = rowsY - top - CellSpacing - CellPadding - cell.YIndent;
        return &cell.Cell;
      }
      if (i < Widths.size()) left += Widths[i];
    }
    top += row->RowHeight;
  }
  return nullptr;
}

bool ThtmlTable::GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) {
  int cellY = 0;
  TCell* cell = Locate(x, y, cellY);
  return cell && cell->GetUrlAt(canvas, x, cellY, control, url);
}

bool ThtmlTable::GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) {
  int cellY = 0;
  TCell* cell = Locate(x, y, cellY);
  return cell && cell->GetImageAt(x, cellY, image, imageX, imageY);
}

int ThtmlTable::FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) {
  int cellY = 0;
  TCell* cell = Locate(x, y, cellY);
  if (!cell) return -1;
  const int index = cell->FindCharAt(canvas, x, cellY, hit);
  // The cell answers in document Y; the section's caller wants it from the
  // table's top.
  hit.LineTop -= Top;
  return index;
}

int ThtmlTable::SearchText(int start, std::string_view text, bool matchCase) {
  int found = -1;
  EachCell([&](TCell& cell) { return (found = cell.SearchText(start, text, matchCase)) >= 0; });
  return found;
}

bool ThtmlTable::CharPosToXY(Canvas& canvas, int index, int& x, int& y) {
  return EachCell([&](TCell& cell) { return cell.CharPosToXY(canvas, index, x, y); });
}

bool ThtmlTable::CharAtPos(int index, char& character, TSectionBase*& section) {
  if (index < StartIndex || index >= StartIndex + Length) return false;
  if (Caption.Cell.CharAtPos(index, character, section)) return true;
  for (auto& row : Rows)
    for (auto& cell : row->Cells)
      if (cell->ColSpan > 0 && cell->Cell.CharAtPos(index, character, section)) return true;
  return false;
}

void ThtmlTable::RefreshFonts() {
  rangeGeneration_ = -1;
  for (auto& row : Rows)
    for (auto& cell : row->Cells) {
      cell->Measured.Generation = -1;
      cell->Cell.RefreshFonts();
    }
  Caption.Cell.RefreshFonts();
}

void ThtmlTable::CopyToClipboard() {
  EachCell([](TCell& cell) {
    cell.CopyToClipboard();
    return false;
  });
}

}  // namespace velk::htmlview
