#pragma once
// A cell: a column of sections laid out one below the other, with its own
// indent manager. The document is one (TSectionList); each table cell holds
// one (TCellObj).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/colour.h"
#include "velk/htmlview/indent.h"
#include "velk/htmlview/section.h"
#include "velk/htmlview/small_vector.h"

namespace velk::htmlview {

class TCell {
 public:
  explicit TCell(TSectionList* document) : ParentSectionList(document) {}
  virtual ~TCell() = default;
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  // Appends and owns the section (null is ignored): the section closes its
  // text, learns its document and computes its fixed height.
  void AppendSection(std::unique_ptr<TSectionBase> section);
  void RefreshFonts();

  // The first section whose bottom (tops advancing by section heights from
  // the cell's top) is below `y`, with its top and index; none below all.
  struct SectionPlace {
    TSectionBase* Section;
    int Top;  // relative to the cell's top
    std::size_t Index;
  };
  std::optional<SectionPlace> SectionAtY(int y) const;

  // Lays the sections out from `y` in `width`; returns the height (at least
  // down to the lowest float). A section that fails with EProcessError is
  // dropped (see TSectionBase::Dropped) and its message reported to the
  // document, which shows it after the layout; the rest lays out.
  virtual int LayoutCell(Canvas& canvas, int y, int& startIndex, int& maxWidth, int width);
  virtual void CellWidthRange(Canvas& canvas, int& minWidth, int& maxWidth);
  // Paints from `y`; returns the Y below the last section.
  virtual int DrawCell(Canvas& canvas, const Rect& clip, int y, int x, int clipWidth);

  // Hit tests, y relative to the cell's top. A section is asked when y lies
  // within its draw height (content may hang below it); the first hit wins.
  bool GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url);
  bool GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY);
  // The character at (x, y); hit.LineTop comes back as a document Y.
  int FindCharAt(Canvas& canvas, int x, int y, CharHit& hit);
  int SearchText(int start, std::string_view text, bool matchCase);
  bool CharPosToXY(Canvas& canvas, int index, int& x, int& y);
  // False unless `index` lies within [StartIndex, StartIndex + Length].
  bool CharAtPos(int index, char& character, TSectionBase*& section);
  // The sections that the document's selection touches write their text.
  void CopyToClipboard();

  TSectionList* ParentSectionList;
  int LayoutTop = 0;  // Y of the last layout
  int StartIndex = 0;
  int Length = 0;
  IndentManager Indent;
  bool HasBackground = false;
  TColor Background = 0;
  // A table cell mostly holds one section: it stays inline.
  SmallVector<std::unique_ptr<TSectionBase>, 1> Sections;

 private:
  void Drop(TSectionBase& section, int index, const char* message);
};

class TAttributeList;

// WIDTH of a cell or a table: "N%" with N from 1 to 100 gives N * 10 per
// mille and raises `asPercent`; a plain N above 0 gives pixels. Any other
// value leaves both as they were (no width): a zero percentage would squeeze
// the cell or table to its minimums.
void ReadSpecWidth(const TAttribute& width, int& specWidth, bool& asPercent);

// One table cell: its spans, sizes and alignment, and its column of sections.
class TCellObj {
 public:
  // BGCOLOR, COLSPAN and ROWSPAN (taken above 1), WIDTH (1-100 % as per
  // mille with AsPercent, else pixels above 0) and HEIGHT from the tag.
  TCellObj(TSectionList* document, VertAlign verticalAlignment, const TAttributeList& attributes);

  int ColSpan = 1;
  int RowSpan = 1;
  int Width = 0;   // set by the table's layout
  int Height = 0;  // set by the table's layout
  int ContentHeight = 0;
  int SpecHeight = 0;
  int YIndent = 0;  // vertical offset of the content
  VertAlign VAlign = VertAlign::Top;
  int SpecWidth = 0;
  bool AsPercent = false;
  // The content height the table measured at a width during one layout of
  // the document (its generation; -1 none), kept here with the cell rather
  // than in a map of thousands of entries.
  struct HeightMemo {
    int Generation = -1;
    int Width = 0;
    int Height = 0;
  } Measured;
  TCell Cell;
};

}  // namespace velk::htmlview
