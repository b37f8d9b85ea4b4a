// The table's and the row's attributes.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "velk/htmlview/helpers.h"
#include "velk/htmlview/html_table.h"

namespace velk::htmlview {

namespace {

const TAttributeList kNoAttributes;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TCellList::TCellList(const TAttributeList& attributes) {
  if (const TAttribute* a = attributes.FindAttribute(BgColorSy))
    if (auto colour = ColorFromText(a->Text)) {
      Background = *colour | kPaletteRelative;
      HasBackground = true;
    }
}

ThtmlTable::ThtmlTable(TSectionList* document, int level, TCell* enclosing, int alignment,
                       const TAttributeList& attributes)
    : Caption(document, 0, kNoAttributes), Justify(alignment), Level(level), Enclosing(enclosing) {
  ParentSectionList = document;
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case AlignSy: {
        const std::string value = Upper(TrimBlanks(a.Text));
        if (value == "CENTER") {
          Justify = 2;
        } else if (value == "LEFT") {
          Justify = 1;
          Float = true;
        } else if (value == "RIGHT") {
          Justify = 3;
          Float = true;
        }
        break;
      }
      case BgColorSy:
        if (auto colour = ColorFromText(a.Text)) {
          Background = *colour | kPaletteRelative;
          HasBackground = true;
        }
        break;
      case BorderSy:
        HasBorder = a.Value > 0;
        break;
      case CellPaddingSy:
        if (a.Value >= 0) CellPadding = std::min(a.Value, 50);
        break;
      case CellSpacingSy:
        if (a.Value >= 0) CellSpacing = std::min(a.Value, 40);
        break;
      case WidthSy:
        // A percentage outside 1-100 counts as no WIDTH at all, as it does
        // for cells: a zero percentage would squeeze the table to its
        // minimums.
        if (a.Text.find('%') != std::string::npos) {
          if (a.Value >= 1 && a.Value <= 100) {
            SpecWidth = a.Value * 10;
            AsPercent = true;
          }
        } else if (a.Value > 0) {
          SpecWidth = a.Value;
        }
        break;
      case BorderColorSy:
        if (auto colour = ColorFromText(a.Text)) {
          BorderColor = *colour | kPaletteRelative;
          HasBorderColor = true;
        }
        break;
      case HSpaceSy:
        HSpace = std::min(20, std::abs(a.Value));
        break;
      default:
        break;
    }
  }
  if (HasBorder) CellSpacing = std::max(1, CellSpacing + 2);
}

TCellList& ThtmlTable::AddRow(std::unique_ptr<TCellList> row) {
  Rows.push_back(std::move(row));
  return *Rows.back();
}

}  // namespace velk::htmlview
