#pragma once
// The table section: rows of cells with column and row spans, an optional
// caption, spacing and padding, 3-D borders, background and border colours,
// and the column widths that reconcile the cells' content ranges with pixel
// and percentage widths and the table's WIDTH.
//
// Column spans are expanded once (FixColumns): a cell spanning c columns is
// followed in its row by c - 1 placeholders (ColSpan 0), and each row a cell
// spans downwards gets a placeholder (ColSpan 0, RowSpan 0) at the cell's
// column, so that index i of every row is column i.
#include <array>
#include <memory>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/attributes.h"
#include "velk/htmlview/cell.h"
#include "velk/htmlview/section.h"
#include "velk/htmlview/small_vector.h"

namespace velk::htmlview {

// One row.
class TCellList {
 public:
  TCellList() = default;
  // BGCOLOR of the TR.
  explicit TCellList(const TAttributeList& attributes);

  // A row of a result table holds four cells: they stay inline.
  SmallVector<std::unique_ptr<TCellObj>, 4> Cells;
  int RowHeight = 0;
  int TallestCell = 0;  // the tallest cell starting here, spanned rows included
  bool HasBackground = false;
  TColor Background = 0;
};

class ThtmlTable : public TSectionBase {
 public:
  static constexpr int kMaxColumns = 30;
  static constexpr const char* kTooManyColumns = "Table has too many Columns";

  // `alignment` is the creator's, which ALIGN overrides; `enclosing` is the
  // cell the table stands in (its background is inherited), may be null.
  ThtmlTable(TSectionList* document, int level, TCell* enclosing, HorzAlign alignment,
             const TAttributeList& attributes);

  // Appends a row (placeholders are made later, by FixColumns).
  TCellList& AddRow(std::unique_ptr<TCellList> row);

  int LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) override;
  int DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) override;
  bool GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) override;
  bool GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) override;
  int FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) override;
  int SearchText(int start, std::string_view text, bool matchCase) override;
  bool CharPosToXY(Canvas& canvas, int index, int& x, int& y) override;
  bool CharAtPos(int index, char& character, TSectionBase*& section) override;
  void RefreshFonts() override;
  void CopyToClipboard() override;
  void WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) override;

  // Span expansion, once; raises EProcessError past kMaxColumns columns
  // (as soon as a row passes the limit, before making its placeholders).
  void FixColumns();

  // The column ranges. Totals are the sums over the columns.
  struct Ranges {
    std::vector<int> Min, Max, Percent;  // percent in per mille, 0 none
    int TotalMin = 0, TotalMax = 0, TotalPercent = 0;
    void Total();
  };
  // Plain ranges: a pixel WIDTH fixes a cell's minimum and maximum.
  Ranges ColumnWidthRanges(Canvas& canvas);
  // With percentages: pixel widths become per mille of `base` (none when 0).
  Ranges ColumnWidthRangesWithPercent(Canvas& canvas, int base);
  // Widths of `r`'s columns for the inner width W with a table WIDTH.
  std::vector<int> ApplyPercentWidths(const Ranges& r, int w) const;
  // Widths without a table WIDTH: percentages first, then the spread.
  static std::vector<int> SolvePercentages(Ranges r, int w);
  // Between the minimums and maximums in proportion to W's place between
  // the totals, or the maximums when W reaches them.
  static std::vector<int> Spread(const Ranges& r, int w);

  // The parts, for the builder and the probe.
  std::vector<std::unique_ptr<TCellList>> Rows;
  TCellObj Caption;
  bool Initialized = false;
  bool HasBorder = false;
  bool TopCaption = true;
  int BoxXOffset = 0;    // from the cell's left, set by layout
  int TableXOffset = 0;  // likewise
  HorzAlign Justify = HorzAlign::Left;
  bool Float = false;
  int NumCols = 0;
  int TableWidth = 0;  // columns + spacing
  int BoxWidth = 0;    // max(table width, caption minimum)
  int SpecWidth = 0;   // pixels, or per mille with AsPercent; 0 none
  bool AsPercent = false;
  bool HasPixelWidthCells = false;
  int CaptionHeight = 0;
  int RowsHeight = 0;
  int CellPadding = 1;
  int CellSpacing = 2;
  int CaptionMinWidth = 0;
  std::vector<int> Widths;
  int HSpace = 5;
  int Level = 0;
  int PaintedX = 0, PaintedY = 0;
  bool HasBackground = false;
  TColor Background = 0;
  bool HasBorderColor = false;
  TColor BorderColor = 0;
  TCell* Enclosing = nullptr;

 private:
  // Nested tables would double their work at every level: each layout lays
  // a cell out twice (for the row heights, then in place). What a layout
  // measured is kept for the rest of the document's layout: the width range
  // and each cell's content height at its width (TCellObj::Measured).
  int Generation() const;
  int rangeGeneration_ = -1;
  int rangeMin_ = 0, rangeMax_ = 0;
  bool columnsFailed_ = false;
  int LayoutTop_ = 0;
  // The steps of LayoutSection, in order. Widths, table and box width from
  // the `available` width.
  void SetColumnWidths(Canvas& canvas, int available);
  // Each row's height, row spans included; each cell's width and content
  // height.
  void SetRowHeights(Canvas& canvas, int y, int startIndex);
  // Caption and cells laid out at their places; returns the table's height.
  int PlaceRows(Canvas& canvas, int y, int& startIndex);
  // The box's offsets from the alignment; a floating table becomes a float.
  void AlignAndFloat(IndentManager& indent, int y, int left, int available, int height);
  // The cell (caption or body) whose box holds (x, y), y relative to the
  // section's top, with `cellY` made relative to that cell's content.
  TCell* Locate(int x, int y, int& cellY);
  // Walks the cells row by row, left to right (placeholders skipped), until
  // `visit` answers true.
  template <typename Visit>
  bool EachCell(Visit visit);
  // Walks the cells by span, single columns first, giving each with its
  // column, its span and its content's width range: a spanning cell shares
  // out only what its columns lack once the narrower cells are counted.
  template <typename Visit>
  void EachCellBySpan(Canvas& canvas, Visit visit);
  void DrawRow(Canvas& canvas, const Rect& clip, TCellList& row, int rowY, Region* borderRegion);
  int MaxColSpan() const;
};

}  // namespace velk::htmlview
