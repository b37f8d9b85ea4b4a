#pragma once
// The section protocol: every part of a document (text, spaces, rules,
// tables) is a TSectionBase, and cells lay out, paint, hit-test, search and
// copy their content only through these twelve operations.
//
// Coordinates are pixels in document space (Y down from the document's
// top). Character indexes count the characters of all text sections of the
// document in order, from 0; a section covers [StartIndex, StartIndex + Length).
#include <string_view>

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/canvas.h"

namespace velk::htmlview {

class IndentManager;
class TCell;
class TFormControlObj;
class TImageObj;
class TSectionList;

// What FindCharAt tells besides the index. LineTop is relative to the
// section's top when a section answers; the cell makes it a document Y.
struct CharHit {
  bool InText = false;  // the point is over a character, not beside the text
  int LineHeight = 0;
  int LineTop = 0;
  int CaretX = 0;
  TCell* Cell = nullptr;  // the innermost cell holding the character
};

class TSectionBase {
 public:
  TSectionBase() = default;
  virtual ~TSectionBase() = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  // Writes the part of the section inside the selection to the
  // document's clipboard text.
  virtual void CopyToClipboard() {}
  // Lays the section out at `y`; takes its start index from
  // `startIndex` (and advances it past its characters); returns the height.
  virtual int LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent);
  // Paints at `y`; returns the Y below the section.
  virtual int DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent);
  // The link or form control at (x, y), y relative to the section's top.
  virtual bool GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) {
    return false;
  }
  // The image at (x, y), y relative to the section's top, and the
  // point inside it.
  virtual bool GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) { return false; }
  // The character index at (x, y), y relative to the section's top; -1 when none.
  virtual int FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) { return -1; }
  // The index of the first match at or after `start`; -1 when none.
  virtual int SearchText(int start, std::string_view text, bool matchCase) { return -1; }
  // Where the character at `index` is drawn (document coordinates).
  virtual bool CharPosToXY(Canvas& canvas, int index, int& x, int& y) { return false; }
  // The character at `index` and the section holding it.
  virtual bool CharAtPos(int index, char& character, TSectionBase*& section) { return false; }
  // Derives the fonts again from the document's defaults.
  virtual void RefreshFonts() { ComputeFixedHeight(); }
  // Sections of fixed height compute it from the base font size.
  virtual void ComputeFixedHeight() {}
  // The narrowest and widest the section can be laid out.
  virtual void WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) { minWidth = maxWidth = 0; }

  // Called by the cell that appends the section, before slot 10: text
  // sections close their text here.
  virtual void CloseText() {}

  TSectionList* ParentSectionList = nullptr;  // set when appended to a cell
  int SectionHeight = 0;  // what the section adds to the flow
  int DrawHeight = 0;     // what painting and hit tests consider (content may hang below)
  int Top = 0;            // Y of the last layout or paint
  int StartIndex = 0;
  int Length = 0;
  // Set by the cell when the section failed to process (EProcessError): it
  // stays in memory, since anchors, controls and images may point into it,
  // but is empty and zero high, paints nothing and answers nothing.
  bool Dropped = false;
};

}  // namespace velk::htmlview
