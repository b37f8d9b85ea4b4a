// The table's painting: captions, cell backgrounds and content, the border
// colour showing through the spacing, and 3-D frames.
#include "velk/htmlview/draw_helpers.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview {

// Returns y plus SectionHeight whether or not anything is painted, so a floating table, whose
// SectionHeight is 0, leaves the next section at its own top. Top, PaintedX and PaintedY are
// recorded here and read later by the hit tests, so they only match what was last painted.
int ThtmlTable::DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) {
  Top = y;
  const int result = y + SectionHeight;
  const int scroll = ParentSectionList ? ParentSectionList->ScrollOffset() : 0;
  // The culling test compares screen coordinates: y is a document position, so the scroll offset
  // is taken off before comparing with the clip.
  if (y - scroll > clip.Bottom || y + DrawHeight - scroll < clip.Top) return result;
  PaintedX = x + TableXOffset;
  PaintedY = y;
  const int boxX = x + BoxXOffset;
  if (TopCaption) Caption.Cell.DrawCell(canvas, clip, y, boxX, BoxWidth);
  const int rowsTop = y + (TopCaption ? CaptionHeight : 0);
  const int rowsBottom = rowsTop + RowsHeight;

  // The border colour fills what the cells leave of the rows' rectangle;
  // the region lives only for this paint.
  Region region = Region::FromRect({PaintedX, std::max(rowsTop - scroll, clip.Top - 1), PaintedX + TableWidth,
                                    std::min(rowsBottom - scroll, clip.Bottom)});
  // rowY stays in document coordinates; DrawRow takes the scroll off itself.
  int rowY = rowsTop;
  for (auto& row : Rows) {
    // The region is passed only when a border colour will fill it, so each painted cell cuts its
    // box out of it.
    DrawRow(canvas, clip, *row, rowY, HasBorderColor ? &region : nullptr);
    rowY += row->RowHeight;
  }
  // What is left after every visible cell is cut out is the spacing between them, which takes the
  // border colour.
  if (HasBorderColor) canvas.FillRegion(region, BorderColor);
  if (HasBorder && ParentSectionList)
    Draw3DFrame(*ParentSectionList, canvas,
                {PaintedX, rowsTop - scroll, PaintedX + TableWidth - 1, rowsBottom - scroll - 1}, true);
  // A bottom caption starts right under the rows, at rowsTop plus RowsHeight.
  if (!TopCaption) Caption.Cell.DrawCell(canvas, clip, rowsBottom, boxX, BoxWidth);
  return result;
}

// TallestCell includes row spans reaching below this row, so a row stays painted while the lower
// part of a spanning cell is visible.
void ThtmlTable::DrawRow(Canvas& canvas, const Rect& clip, TCellList& row, int rowY, Region* borderRegion) {
  const int scroll = ParentSectionList ? ParentSectionList->ScrollOffset() : 0;
  if (rowY - scroll > clip.Bottom || rowY + row.TallestCell - scroll < clip.Top) return;
  const int screenY = rowY - scroll;
  int cellX = PaintedX;
  for (std::size_t i = 0; i < row.Cells.size(); ++i) {
    TCellObj& cell = *row.Cells[i];
    if (cell.ColSpan > 0) {
      // The box leaves out the leading CellSpacing; Width and Height already sum the spanned
      // columns and rows.
      const Rect box{cellX + CellSpacing, screenY + CellSpacing, cellX + cell.Width, screenY + cell.Height};
      if (cell.Cell.HasBackground) canvas.FillRect(box, cell.Cell.Background);
      // The cell gets a document Y (scroll not taken off), while the background box above is in
      // screen coordinates.
      cell.Cell.DrawCell(canvas, clip, rowY + CellSpacing + CellPadding + cell.YIndent,
                         cellX + CellSpacing + CellPadding, cell.Width - CellSpacing - 2 * CellPadding);
      if (HasBorder && ParentSectionList)
        Draw3DFrame(*ParentSectionList, canvas, {box.Left - 1, box.Top - 1, box.Right, box.Bottom}, false);
      if (borderRegion) {
        const int grow = HasBorder ? 1 : 0;
        // With a border the cut grows by 1 pixel on each side, so the fill does not paint over the
        // frame drawn one pixel outside the box.
        borderRegion->Exclude({box.Left - grow, box.Top - grow, box.Right + grow, box.Bottom + grow});
      }
    }
    // Placeholders still advance x by their own column's width, which keeps cellX in line with the
    // columns after a column span.
    if (i < Widths.size()) cellX += Widths[i];
  }
}

}  // namespace velk::htmlview
