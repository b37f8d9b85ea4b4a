#include "velk/htmlview/page_cuts.h"

#include <algorithm>

#include "velk/htmlview/cell.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/text_section.h"

namespace velk::htmlview {

namespace {

void Add(std::vector<Band>& bands, int top, int height) {
  if (height > 0) bands.push_back({top, top + height});
}

void Collect(const TCell& cell, std::vector<Band>& bands) {
  for (const auto& s : cell.Sections) {
    if (s->Dropped) continue;
    if (const auto* text = dynamic_cast<const TSection*>(s.get())) {
      // Lines stack from the section's top, as they are painted.
      int lineTop = text->Top;
      for (const LineRec& line : text->Lines()) {
        Add(bands, lineTop, std::max(line.Height(), line.DrawHeight));
        lineTop += line.Height();
      }
    } else if (const auto* table = dynamic_cast<const ThtmlTable*>(s.get())) {
      // A row is the table's line: its cells' content is not cut. The last
      // row keeps the spacing below it, where the table's frame is drawn.
      const int rowsTop = table->Top + (table->TopCaption ? table->CaptionHeight : 0);
      int rowY = rowsTop;
      for (std::size_t r = 0; r < table->Rows.size(); ++r) {
        const TCellList& row = *table->Rows[r];
        int height = std::max(row.RowHeight, row.TallestCell);
        if (r + 1 == table->Rows.size()) height = std::max(height, rowsTop + table->RowsHeight - rowY);
        Add(bands, rowY, height);
        rowY += row.RowHeight;
      }
      Collect(table->Caption.Cell, bands);
    } else {
      Add(bands, s->Top, std::max(s->SectionHeight, s->DrawHeight));
    }
  }
}

}  // namespace

std::vector<Band> UncuttableBands(const TCell& cell) {
  std::vector<Band> bands;
  Collect(cell, bands);
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.Top < b.Top; });
  std::vector<Band> joined;
  for (const Band& b : bands) {
    if (!joined.empty() && b.Top < joined.back().Bottom)
      joined.back().Bottom = std::max(joined.back().Bottom, b.Bottom);
    else
      joined.push_back(b);
  }
  return joined;
}

std::vector<Band> CutPages(const std::vector<Band>& bands, int top, int bottom, int pageHeight) {
  pageHeight = std::max(pageHeight, 1);
  if (bottom <= top) return {{top, top}};
  std::vector<Band> pages;
  std::size_t next = 0;  // the first band ending below the page's top
  for (int y = top; y < bottom;) {
    while (next < bands.size() && bands[next].Bottom <= y) ++next;
    if (!pages.empty()) {
      // A later page starts at its first line: blank space there would only
      // push lines off it. Nothing but blank left: no more pages.
      if (next == bands.size()) break;
      y = std::max(y, bands[next].Top);
    }
    int end = y + pageHeight;
    if (end >= bottom) {
      pages.push_back({y, bottom});
      break;
    }
    // Bands do not overlap, so the first one ending below `end` is the only
    // one that can cross it. When it is the page's first line, the page
    // takes it whole however tall it is.
    std::size_t crossing = next;
    while (crossing < bands.size() && bands[crossing].Bottom <= end) ++crossing;
    if (crossing < bands.size() && bands[crossing].Top < end)
      end = crossing > next ? bands[crossing].Top : bands[crossing].Bottom;
    end = std::min(end, bottom);
    pages.push_back({y, end});
    y = end;
  }
  return pages;
}

}  // namespace velk::htmlview
