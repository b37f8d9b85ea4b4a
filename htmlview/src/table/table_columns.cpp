// Span expansion: colours handed down, placeholders for column and row
// spans, and the column limit.
#include <algorithm>
#include <cstdint>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/html_table.h"

namespace velk::htmlview {

namespace {

const TAttributeList kNoAttributes;

std::unique_ptr<TCellObj> Placeholder(TSectionList* document, int rowSpan) {
  auto cell = std::make_unique<TCellObj>(document, VertAlign::Top, kNoAttributes);
  cell->ColSpan = 0;
  cell->RowSpan = rowSpan;
  return cell;
}

}  // namespace

void ThtmlTable::FixColumns() {
  // A table that failed once fails again the same way, without touching
  // its half-expanded rows.
  if (Initialized) {
    if (columnsFailed_) throw EProcessError(kTooManyColumns);
    return;
  }
  Initialized = true;
  columnsFailed_ = true;
  if (!HasBackground && Enclosing && Enclosing->HasBackground) {
    HasBackground = true;
    Background = Enclosing->Background;
  }
  for (auto& row : Rows) {
    // The limit is checked on the spans' sum first: a huge COLSPAN must not
    // make its placeholders.
    std::int64_t columns = 0;
    for (auto& cell : row->Cells) columns += std::max(cell->ColSpan, 1);
    if (columns > kMaxColumns) throw EProcessError(kTooManyColumns);
    for (auto& cell : row->Cells)
      if (!cell->Cell.HasBackground && row->HasBackground) {
        cell->Cell.HasBackground = true;
        cell->Cell.Background = row->Background;
      }
    for (std::size_t i = row->Cells.size(); i-- > 0;) {
      TCellObj& cell = *row->Cells[i];
      if (cell.SpecWidth > 0 && !cell.AsPercent) HasPixelWidthCells = true;
      if (!cell.Cell.HasBackground && HasBackground) {
        cell.Cell.HasBackground = true;
        cell.Cell.Background = Background;
      }
      const int span = cell.ColSpan, rowSpan = cell.RowSpan;
      for (int n = 1; n < span; ++n)
        row->Cells.insert(row->Cells.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          Placeholder(ParentSectionList, rowSpan));
    }
  }
  std::size_t widest = 0;
  for (auto& row : Rows) widest = std::max(widest, row->Cells.size());
  const std::size_t rows = Rows.size();
  // Rows grow while the loop runs (placeholders below row spans), so the
  // bound is re-read and every row is checked after it grows.
  for (std::size_t i = 0; i < widest; ++i) {
    for (std::size_t j = 0; j < rows; ++j) {
      auto& cells = Rows[j]->Cells;
      if (i >= cells.size()) continue;
      TCellObj& cell = *cells[i];
      cell.RowSpan = static_cast<int>(std::min<std::int64_t>(cell.RowSpan, static_cast<std::int64_t>(rows - j)));
      for (int r = 1; r < cell.RowSpan; ++r) {
        auto& below = Rows[j + static_cast<std::size_t>(r)]->Cells;
        while (below.size() < i) below.push_back(Placeholder(ParentSectionList, 1));
        below.insert(below.begin() + static_cast<std::ptrdiff_t>(i), Placeholder(ParentSectionList, 0));
        if (below.size() > kMaxColumns) throw EProcessError(kTooManyColumns);
        widest = std::max(widest, below.size());
      }
    }
  }
  NumCols = static_cast<int>(widest);
  Widths.assign(widest, 0);
  columnsFailed_ = false;
}

int ThtmlTable::MaxColSpan() const {
  int span = 0;
  for (auto& row : Rows)
    for (auto& cell : row->Cells) span = std::max(span, cell->ColSpan);
  return span;
}

}  // namespace velk::htmlview
