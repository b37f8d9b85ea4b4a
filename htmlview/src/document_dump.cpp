/*
 * Writes a cell's sections as indented text lines, one per section with its class, level,
 * justification, geometry and character range. Text sections add a line per font run and per
 * laid-out line; tables add their spacing and column widths, then the caption and each printed
 * cell, which recurse through DumpCell with deeper indent, so nested tables appear inside their
 * cells.
 */
#include "velk/htmlview/document_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "velk/htmlview/cell.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"
#include "velk/htmlview/token_text.h"

namespace velk::htmlview {

namespace {

std::string ClassName(const TSectionBase& section) {
  // The class's own name, without its namespace.
  int status = 0;
  // The demangled name is allocated with malloc and freed below; when demangling fails the mangled
  // name is used as it is.
  char* name = abi::__cxa_demangle(typeid(section).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : typeid(section).name();
  std::free(name);
  const auto colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::string Quoted(const std::string& text) { return "\"" + EscapeText(text) + "\""; }

// Letters come in the fixed order B, I, U, S, and a dash stands for no style so the field is never
// empty.
std::string Styles(const FontStyle& s) {
  std::string text;
  if (s.Bold) text += 'B';
  if (s.Italic) text += 'I';
  if (s.Underline) text += 'U';
  if (s.StrikeOut) text += 'S';
  return text.empty() ? "-" : text;
}

void DumpSection(std::ostream& out, const TSectionBase& s, const std::string& indent) {
  // The justification as its code (1 left, 2 centre, 3 right; 0 for the
  // sections that have none), which the dump's readers compare.
  int justify = 0, level = 0;
  const auto* text = dynamic_cast<const TSection*>(&s);
  const auto* table = dynamic_cast<const ThtmlTable*>(&s);
  if (text) {
    justify = static_cast<int>(text->Alignment);
    level = text->ListLevel;
  } else if (table) {
    justify = static_cast<int>(table->Justify);
    level = table->Level;
  }
  out << indent << "section " << ClassName(s) << " level " << level << " justify " << justify << " top " << s.Top
      << " height " << s.SectionHeight << " draw " << s.DrawHeight << " start " << s.StartIndex << " length "
      << s.Length << (s.Dropped ? " dropped" : "") << "\n";
  if (text) {
    for (const TFontObj& run : text->Runs())
      out << indent << "  run " << run.Pos << " " << Quoted(run.Font().Name.Text()) << " " << run.Font().RelativeSize << " "
          << Styles(run.Font().Style) << " " << ColourText(run.Font().Color) << " link " << Quoted(run.Url().Url)
          << "\n";
    // "at": where the line is in the document, X as last painted (the
    // layout's X, relative to its cell, before any paint) and Y as laid
    // out; a click at that point, less the scroll position, lands on it.
    int lineTop = s.Top;
    // lineTop runs down from the section's Top by each line's full height; the printed Y adds that
    // line's SpaceBefore.
    for (const LineRec& line : text->Lines()) {
      out << indent << "  line " << line.Start << " " << line.Ln << " height " << line.Height() << " left "
          << line.LineLeftX << " " << Quoted(std::string(text->Text().substr(
                                                  static_cast<std::size_t>(line.Start),
                                                  static_cast<std::size_t>(line.Ln))))
          << " at " << line.DrawX << " " << lineTop + line.SpaceBefore << "\n";
      lineTop += line.Height();
    }
  }
  if (table) {
    out << indent << "  table spacing " << table->CellSpacing << " padding " << table->CellPadding << " width "
        << table->TableWidth << " box " << table->BoxWidth << " x " << table->TableXOffset << " columns";
    for (int w : table->Widths) out << " " << w;
    out << "\n";
    if (!table->Caption.Cell.Sections.empty()) {
      out << indent << "  caption " << (table->TopCaption ? "top" : "bottom") << "\n";
      DumpCell(out, table->Caption.Cell, indent + "    ");
    }
    int top = 0;
    for (std::size_t r = 0; r < table->Rows.size(); ++r) {
      const auto& row = *table->Rows[r];
      int x = 0;
      for (std::size_t c = 0; c < row.Cells.size(); ++c) {
        const auto& cell = *row.Cells[c];
        // Cells whose ColSpan is not positive print nothing, yet x still grows by the width at
        // their position.
        if (cell.ColSpan > 0) {
          out << indent << "  cell " << r << " " << c << " box " << x << " " << top << " " << cell.Width << " "
              << cell.Height << " span " << cell.ColSpan << " " << cell.RowSpan << " content "
              << cell.Cell.Indent.Width << "\n";
          DumpCell(out, cell.Cell, indent + "    ");
        }
        // x adds the width at the cell's position in the row; positions beyond Widths add nothing.
        if (c < table->Widths.size()) x += table->Widths[c];
      }
      // top advances by each RowHeight, so the boxes are relative to the table's first row.
      top += row.RowHeight;
    }
  }
}

}  // namespace

// Sections are dumped in stored order, dropped ones included and marked.
void DumpCell(std::ostream& out, const TCell& cell, const std::string& indent) {
  for (const auto& s : cell.Sections) DumpSection(out, *s, indent);
}


}  // namespace velk::htmlview
