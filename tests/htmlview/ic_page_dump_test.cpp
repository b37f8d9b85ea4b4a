// The IC search's result page (a table of a dozen hits, as the workbench
// writes it, with links, accented letters and escaped "&", and a paragraph
// of links with targets, styles and sub/superscripts) laid out on the fake
// measurer must give the dump kept beside it: its sections,
// runs and lines, what a paint draws with part of the page selected, the
// link under each line, and the text a copy of all and of a part takes.
// The dump was taken before the document's runs shared their fonts and
// links; any change in how a page of many small cells is held shows here
// as the first line that differs.
// VELK_IC_DUMP_OUT=FILE writes the dump this build makes, to renew the kept
// one when a layout change is meant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kept_dump.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/text_section.h"
#include "velk/htmlview/token_text.h"

namespace velk::htmlview {
namespace {

using test::ReadFile;

// The links met along every line, asked every 4 pixels from its painted
// left: each change of link is written with where it was met.
void DumpLinks(std::ostream& out, TSectionList& document, Canvas& canvas, const TCell& cell, int right) {
  for (const auto& s : cell.Sections) {
    const auto* text = dynamic_cast<const TSection*>(s.get());
    if (!text) continue;
    int top = s->Top;
    for (const LineRec& line : text->Lines()) {
      const int y = top + line.SpaceBefore + 1;
      std::string last = "\n";  // none yet
      for (int x = line.DrawX; x < right; x += 4) {
        TFormControlObj* control = nullptr;
        TUrlTarget url;
        std::string met;
        if (document.GetUrlAt(canvas, x, y, control, url))
          met = "\"" + EscapeText(url.Url) + "\" \"" + EscapeText(url.Target) + "\"";
        if (met != last) out << "link at " << x << " " << y << " " << (met.empty() ? "none" : met) << "\n";
        last = met;
      }
      top += line.Height();
    }
  }
}

// `refreshed`: the defaults change after the parse (as the control's
// properties do), so every run takes its font and colour again.
std::string Dump(const std::string& page, int width, bool refreshed) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
  AnchorList anchors;
  ParseHtmlBuffer(page, document, anchors);
  if (refreshed) document.SetDefaults("Arial", "Lucida Console", 10, 0x404040, 0x0000FF, clWhite);
  FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  const int height = document.LayoutCell(canvas, 0, index, maxWidth, width);
  std::ostringstream out;
  out << "width " << width << (refreshed ? " refreshed" : "") << " height " << height << " widest " << maxWidth << " characters " << index << "\n";
  DumpCell(out, document);

  // A paint of the whole page with a selection from a third to two thirds.
  document.SelStart = index / 3;
  document.SelEnd = 2 * index / 3;
  canvas.ClearLog();
  document.DrawCell(canvas, {0, 0, width, height}, 0, 0, width);
  for (const std::string& call : canvas.Log()) out << "paint " << call << "\n";

  // Links are found by the painted positions, in the page's own sections
  // and in the table's cells.
  DumpLinks(out, document, canvas, document, width);
  for (const auto& s : document.Sections)
    if (const auto* table = dynamic_cast<const ThtmlTable*>(s.get()))
      for (const auto& row : table->Rows)
        for (const auto& cell : row->Cells)
          if (cell->ColSpan > 0) DumpLinks(out, document, canvas, cell->Cell, width);

  for (const auto& [from, to] : {std::pair{0, index}, std::pair{index / 3, 2 * index / 3}}) {
    document.SelStart = from;
    document.SelEnd = to;
    document.Clipboard.Clear();
    document.CopyToClipboard();
    out << "copy " << from << " " << to << " \"" << EscapeText(document.Clipboard.Text()) << "\"\n";
  }
  return out.str();
}

TEST(IcPageDump, AResultTableLaysOutPaintsAndCopiesAsBefore) {
  const std::string page = ReadFile(VELK_LAYOUT_PAGES "/ic_result.html");
  ASSERT_GT(page.size(), 5000u);
  std::string dump;
  dump += Dump(page, 1000, false);
  dump += Dump(page, 400, true);
  test::ExpectAsKept(dump, VELK_LAYOUT_PAGES "/ic_result.dump", "VELK_IC_DUMP_OUT");
}

}  // namespace
}  // namespace velk::htmlview
