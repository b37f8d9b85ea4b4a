// The table's and the row's attributes.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/html_table.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// Given to the caption, so the table's own attributes do not apply to it.
const TAttributeList kNoAttributes;

}  // namespace

TCellList::TCellList(const TAttributeList& attributes) {
  // A row reads only its background colour.
  if (const TAttribute* a = attributes.FindAttribute(BgColorSy)) ReadDocumentColor(a->Text, Background, HasBackground);
}

ThtmlTable::ThtmlTable(TSectionList* document, int level, TCell* enclosing, HorzAlign alignment,
                       const TAttributeList& attributes)
    : Caption(document, VertAlign::Top, kNoAttributes), Justify(alignment), Level(level), Enclosing(enclosing) {
  ParentSectionList = document;
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case AlignSy: {
        // An alignment value that is not recognised leaves the given alignment in place.
        if (const auto value = HorzAlignOf(TrimBlanks(a.Text))) {
          Justify = *value;
          Float = *value != HorzAlign::Center;  // a side lets the text flow beside the table
        }
        break;
      }
      case BgColorSy:
        ReadDocumentColor(a.Text, Background, HasBackground);
        break;
      case BorderSy:
        HasBorder = a.Value > 0;
        break;
      case CellPaddingSy:
        // Negative values are ignored; padding is capped at 50 and spacing at 40.
        if (a.Value >= 0) CellPadding = std::min(a.Value, 50);
        break;
      case CellSpacingSy:
        if (a.Value >= 0) CellSpacing = std::min(a.Value, 40);
        break;
      case WidthSy:
        ReadSpecWidth(a, SpecWidth, AsPercent);
        break;
      case BorderColorSy:
        ReadDocumentColor(a.Text, BorderColor, HasBorderColor);
        break;
      case HSpaceSy:
        // The sign is dropped and the value capped at 20.
        HSpace = std::min(20, std::abs(a.Value));
        break;
      default:
        break;
    }
  }
  // Applied after the loop so the order of attributes does not matter. Example: with a border,
  // spacing 3 becomes 5 and spacing 0 becomes 2.
  if (HasBorder) CellSpacing = std::max(1, CellSpacing + 2);
}

TCellList& ThtmlTable::AddRow(std::unique_ptr<TCellList> row) {
  Rows.push_back(std::move(row));
  // Returns the stored row, which the table owns, so the caller can fill it.
  return *Rows.back();
}

}  // namespace velk::htmlview
