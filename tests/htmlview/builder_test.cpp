// The document builder on the fake platform: paragraph and heading spaces,
// fonts, lists, BODY, tables, comments at the end of input, depth limits and
// the refusal of a nested parse.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/lists.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace {

using namespace velk::htmlview;

struct Build : ::testing::Test {
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  AnchorList anchors;
  ParsedPage page;

  Build() { document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite); }

  void Parse(const std::string& html) {
    document.ClearSections();
    anchors.clear();
    page = ParseHtmlStrings({html}, document, anchors);
  }
  // The sections of a cell that show something (text sections without text
  // are left out), as "kind" or "kind:text".
  static std::vector<std::string> Kinds(const TCell& cell) {
    std::vector<std::string> kinds;
    for (const auto& s : cell.Sections) {
      if (auto* t = dynamic_cast<const TSection*>(s.get())) {
        if (t->Length == 0) continue;
        std::string text(t->Text().substr(0, static_cast<std::size_t>(t->Length)));
        while (!text.empty() && text.back() == ' ') text.pop_back();  // the line's end
        kinds.push_back("text:" + text);
      } else if (dynamic_cast<const TParagraphSpace*>(s.get())) {
        kinds.push_back("p");
      } else if (auto* h = dynamic_cast<const THeadingSpace*>(s.get())) {
        kinds.push_back("h" + std::to_string(h->Level));
      } else if (dynamic_cast<const ThtmlTable*>(s.get())) {
        kinds.push_back("table");
      } else {
        kinds.push_back("other");
      }
    }
    return kinds;
  }
  // Every section of the cell, those in its tables' cells and captions too.
  static long SectionsWithin(const TCell& cell) {
    long count = 0;
    for (const auto& s : cell.Sections) {
      ++count;
      if (auto* table = dynamic_cast<const ThtmlTable*>(s.get())) {
        count += SectionsWithin(table->Caption.Cell);
        for (const auto& row : table->Rows)
          for (const auto& c : row->Cells) count += SectionsWithin(c->Cell);
      }
    }
    return count;
  }
  ThtmlTable* FirstTable(const TCell& cell) {
    for (const auto& s : cell.Sections)
      if (auto* t = dynamic_cast<ThtmlTable*>(s.get())) return t;
    return nullptr;
  }
  const TSection* TextSection(const TCell& cell, std::string_view text) {
    for (const auto& s : cell.Sections)
      if (auto* t = dynamic_cast<const TSection*>(s.get()); t && t->Text().substr(0, text.size()) == text)
        return t;
    return nullptr;
  }
  // Nominal size of the run holding the character at `offset`.
  static const TFontObj& RunAt(const TSection& s, int offset) {
    const TFontObj* found = &s.Runs().front();
    for (const TFontObj& run : s.Runs())
      if (run.Pos <= offset) found = &run;
    return *found;
  }
};

TEST_F(Build, ParagraphsHeadingsAndAlignment) {
  Parse("<p><p><p align=center>x");
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"p", "text:x"}));
  EXPECT_EQ(TextSection(document, "x")->Alignment, HorzAlign::Center);

  Parse("<h2>T</h2>u");
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"h2", "text:T", "h2", "text:u"}));
  const TSection* t = TextSection(document, "T");
  EXPECT_EQ(t->Runs().back().Font().RelativeSize, 18);
  EXPECT_TRUE(t->Runs().back().Font().Style.Bold);
  const TSection* u = TextSection(document, "u");
  EXPECT_EQ(u->Runs().back().Font().RelativeSize, 12);
  EXPECT_FALSE(u->Runs().back().Font().Style.Bold);

  // No paragraph space at the start of a cell.
  Parse("<table><tr><td><p>in</table>");
  ThtmlTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Kinds(table->Rows[0]->Cells[0]->Cell), (std::vector<std::string>{"text:in"}));
}

// A result table's rows share their few fonts, and a link repeated in
// other cells is kept once: the runs point at what the document keeps, and
// a cleared document keeps nothing.
TEST_F(Build, RunsOfManyCellsShareTheDocumentsFontsAndLinks) {
  std::string html = "<table>";
  for (int row = 0; row < 50; ++row)
    html += "<tr><td><font size=-1>" + std::to_string(row) + "</font></td><td><font size=-1><a href=\"a" +
            std::to_string(row % 5) + ".htm\" target=t>part</a></font></td></tr>";
  html += "</table>";
  Parse(html);
  EXPECT_EQ(document.Runs().Links(), 5u);
  EXPECT_LE(document.Runs().Fonts(), 6u);
  const ThtmlTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows.size(), 50u);
  const auto& first = dynamic_cast<const TSection&>(*table->Rows[3]->Cells[1]->Cell.Sections[0]);
  const auto& again = dynamic_cast<const TSection&>(*table->Rows[8]->Cells[1]->Cell.Sections[0]);
  EXPECT_EQ(first.Runs()[0].Url().Url, "a3.htm");
  EXPECT_EQ(first.Runs()[0].Url().Target, "t");
  EXPECT_EQ(first.Runs()[0].Link(), again.Runs()[0].Link());
  EXPECT_EQ(&first.Runs()[0].Font(), &again.Runs()[0].Font());
  document.ClearSections();
  EXPECT_EQ(document.Runs().Links(), 0u);
  EXPECT_EQ(document.Runs().Fonts(), 0u);
}

// A cell takes its justification from its own ALIGN, else its row's, else
// centred for TH and left for TD; its vertical alignment from its own VALIGN,
// else its row's (middle when the row has none it knows).
TEST_F(Build, CellsTakeAlignmentFromTheirTagThenTheirRow) {
  const struct {
    const char* rows;
    HorzAlign justify;
    VertAlign valign;
  } cases[] = {
      {"<tr><td>x", HorzAlign::Left, VertAlign::Middle},
      {"<td>x", HorzAlign::Left, VertAlign::Middle},  // the cell opens the row
      {"<tr><th>x", HorzAlign::Center, VertAlign::Middle},
      {"<tr align=RIGHT valign=top><td>x", HorzAlign::Right, VertAlign::Top},
      {"<tr align=right valign=baseline><th align=left valign=Bottom>x", HorzAlign::Left, VertAlign::Bottom},
      {"<tr align=middle valign=sideways><th>x", HorzAlign::Center, VertAlign::Middle},
      {"<tr valign=bottom><td valign=sideways align=middle>x", HorzAlign::Left, VertAlign::Bottom},
      {"<tr align=right valign=top><td>a<tr><td>x", HorzAlign::Left, VertAlign::Middle},  // a new row starts afresh
      {"<tr align=right valign=top><td>a</tr><td>x", HorzAlign::Left, VertAlign::Middle},
  };
  for (const auto& c : cases) {
    Parse(std::string("<table>") + c.rows + "</table>");
    ThtmlTable* table = FirstTable(document);
    ASSERT_NE(table, nullptr) << c.rows;
    const TCellObj* found = nullptr;
    for (const auto& row : table->Rows)
      for (const auto& cell : row->Cells)
        if (TextSection(cell->Cell, "x")) found = cell.get();
    ASSERT_NE(found, nullptr) << c.rows;
    EXPECT_EQ(TextSection(found->Cell, "x")->Alignment, c.justify) << c.rows;
    EXPECT_EQ(found->VAlign, c.valign) << c.rows;
  }
}

TEST_F(Build, FontSizesFromStepsPreAndHeadings) {
  Parse("<font size=+1>a</font><font size=9>b</font><pre><font size=7>c</font></pre><h3><big>d</big>e</h3>");
  struct Want {
    const char* text;
    int size;
    bool bold;
  };
  for (const Want& w : {Want{"a", 14, false}, Want{"b", 36, false}, Want{"c", 30, false}, Want{"d", 15, true},
                        Want{"e", 15, true}}) {
    const TSection* found = nullptr;
    int offset = 0;
    for (const auto& s : document.Sections)
      if (auto* t = dynamic_cast<const TSection*>(s.get()))
        if (auto at = t->Text().find(w.text); at != std::string_view::npos && at < static_cast<std::size_t>(t->Length)) {
          found = t;
          offset = static_cast<int>(at);
          break;
        }
    ASSERT_NE(found, nullptr) << w.text;
    EXPECT_EQ(RunAt(*found, offset).Font().RelativeSize, w.size) << w.text;
    EXPECT_EQ(RunAt(*found, offset).Font().Style.Bold, w.bold) << w.text;
  }
}

TEST_F(Build, ListsCloseTheInnermostAndNumberFromStart) {
  Parse("<ol type=i start=3><li>a<ul><li>b</ol>c");
  std::vector<const TSection*> texts;
  for (const auto& s : document.Sections)
    if (auto* t = dynamic_cast<const TSection*>(s.get()); t && t->Length > 0) texts.push_back(t);
  ASSERT_EQ(texts.size(), 3u);
  auto* a = dynamic_cast<const TOListItem*>(texts[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ListLevel, 1);
  EXPECT_EQ(a->ItemNumber, 3);
  EXPECT_EQ(a->NumberType, 'i');
  auto* b = texts[1];
  EXPECT_EQ(b->ListKind, 2);
  EXPECT_EQ(b->ListLevel, 2);
  EXPECT_EQ(texts[2]->Text().substr(0, 1), "c");
  EXPECT_EQ(texts[2]->ListLevel, 1);  // the end of UL closed the inner list only
}

TEST_F(Build, BodyDropsWhatCameBeforeItWithItsAnchors) {
  Parse("junk<a name=Top></a><body bgcolor=#000080 text=yellow>ok");
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"text:ok"}));
  EXPECT_TRUE(anchors.empty());
  EXPECT_EQ(document.GetBackground(), 0x02800000u);
  EXPECT_EQ(TextSection(document, "ok")->Runs().front().Font().Color, 0x0200FFFFu);

  Parse("x<a name=MixedCase>y</a>");
  ASSERT_EQ(anchors.count("MIXEDCASE"), 1u);
  EXPECT_EQ(anchors["MIXEDCASE"], TextSection(document, "x"));
}

TEST_F(Build, TextBeforeTheFirstCellGoesToTheEnclosingCell) {
  Parse("<table>x<tr><td>a<td>b</table>");
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"text:x", "table"}));
  ThtmlTable* table = FirstTable(document);
  ASSERT_EQ(table->Rows.size(), 1u);
  ASSERT_EQ(table->Rows[0]->Cells.size(), 2u);
  EXPECT_EQ(Kinds(table->Rows[0]->Cells[1]->Cell), (std::vector<std::string>{"text:b"}));
}

// Blanks between a table's own tags (rows and cells written one per line)
// add nothing to the enclosing cell: the page lays out and dumps as the one
// without them. A blank before text outside the cells still opens its
// section, styles included.
TEST_F(Build, BlanksBetweenTableTagsAddNoSections) {
  const auto laidOut = [&](const std::string& html) {
    TSectionList d{nullptr, platform};
    d.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    AnchorList a;
    ParseHtmlStrings({html}, d, a);
    FakeCanvas canvas;
    int index = 0, widest = 0;
    const int height = d.LayoutCell(canvas, 0, index, widest, 500);
    std::ostringstream out;
    DumpCell(out, d);
    return std::to_string(d.Sections.size()) + " " + std::to_string(height) + " " + std::to_string(widest) + "\n" +
           out.str();
  };
  EXPECT_EQ(laidOut("<p>antes<table border=1>\r\n <tr>\r\n  <th>a</th> <th>b</th>\r\n </tr>\r\n <tr> <td>c</td>"
                    " <td>d</td> </tr>\r\n <caption>t</caption> </table> depois"),
            laidOut("<p>antes<table border=1><tr><th>a</th><th>b</th></tr><tr><td>c</td><td>d</td></tr>"
                    "<caption>t</caption></table> depois"));

  Parse("<table> <b>x</b> <tr> <td>a</td> </tr> </table>");
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"text:x", "table"}));
  const TSection* x = TextSection(document, "x");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(RunAt(*x, 0).Font().Style.Bold);
}

TEST_F(Build, OpenCommentAtTheEnd) {
  EXPECT_THROW(
      try { Parse("a<!-- b"); } catch (const EParseError& e) {
        EXPECT_STREQ(e.what(), "Open Comment at End of HTML File");
        throw;
      },
      EParseError);

  const std::string path = ::testing::TempDir() + "open_comment.html";
  std::ofstream(path, std::ios::binary) << "<table><tr><td>cell</table>a<!-- b";
  document.ClearSections();
  ParseHtmlFile(path, document, anchors);
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"table", "text:a"}));
  std::remove(path.c_str());
  EXPECT_THROW(ParseHtmlFile(path, document, anchors), std::runtime_error);
}

// Hostile inputs make sections in proportion to the nesting limits (200
// blocks, 12 tables), not to their length, and one layout lays each section
// out once, but for the cells a table lays out twice (to measure and to
// place them): the table k levels down is laid out k times.
TEST_F(Build, DeepNestingAndUnclosedTagsStayBounded) {
  const auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  std::mt19937 random(7);
  std::string noise(1 << 20, ' ');
  for (char& c : noise) c = static_cast<char>(random());
  // Tables 1 to 12 levels down are laid out 1 to 12 times, the text in the
  // deepest cell 13 times, the empty section before the outer table once.
  constexpr long kNestedTableLayouts = 12 * 13 / 2 + 13 + 1;
  struct Case {
    std::string name, input;
    std::optional<long> made;  // none: any number, each laid out once
    std::optional<long> layouts;
  };
  const std::vector<Case> cases = {
      {"div", repeat("<div>", 100000) + "x", 2 * 200 + 1, 2 * 200 + 1},
      {"ul", repeat("<ul>", 100000) + "<li>x", 2, 2},
      {"table", repeat("<table><tr><td>", 100000) + "x", 12 + 2, kNestedTableLayouts},
      {"textarea", "<textarea>abc", 1, 1},
      {"noise", noise, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document.ClearSections();
    try {
      ParseHtmlBuffer(c.input, document, anchors);
    } catch (const EParseError&) {
    }
    FakeCanvas canvas;
    int index = 0, maxWidth = 0;
    document.LayoutCell(canvas, 0, index, maxWidth, 600);
    const long made = SectionsWithin(document);
    if (c.made) {
      EXPECT_EQ(made, *c.made);
    }
    EXPECT_EQ(document.SectionLayouts(), c.layouts.value_or(made));
  }
}

TEST_F(Build, NestingDeeperThanTheLimitIsReadAtTheDeepestLevel) {
  std::string html;
  for (int i = 0; i < 14; ++i) html += "<table><tr><td>";
  Parse(html + "deep");
  int depth = 0;
  for (const TCell* cell = &document; const ThtmlTable* table = FirstTable(*cell); ++depth)
    cell = &table->Rows.at(0)->Cells.at(0)->Cell;
  EXPECT_EQ(depth, 12);
}

TEST_F(Build, AHandlerCannotStartAnotherParse) {
  BuilderHandlers handlers;
  std::string refusal;
  handlers.OnMeta = [&](const std::string&, const std::string&, const std::string&) {
    TSectionList other(nullptr, platform);
    AnchorList otherAnchors;
    try {
      ParseHtmlStrings({"nested"}, other, otherAnchors);
    } catch (const std::logic_error& e) {
      refusal = e.what();
    }
  };
  document.ClearSections();
  ParseHtmlStrings({"<meta name=a>after"}, document, anchors, handlers);
  EXPECT_FALSE(refusal.empty());
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"text:after"}));
}

TEST_F(Build, AnExceptionFromAHandlerPassesAndLeavesNothingDangling) {
  BuilderHandlers handlers;
  handlers.OnMeta = [](const std::string&, const std::string&, const std::string&) {
    throw std::runtime_error("stop");
  };
  document.ClearSections();
  EXPECT_THROW(ParseHtmlStrings({"<table><tr><td>a<meta name=x>b</table>"}, document, anchors, handlers),
               std::runtime_error);
  // The open table joined the document with the text read so far.
  ThtmlTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Kinds(table->Rows.at(0)->Cells.at(0)->Cell), (std::vector<std::string>{"text:a"}));

  // Through nested tables each joins the cell it stands in, innermost first,
  // and the text read last stays in the innermost cell.
  document.ClearSections();
  EXPECT_THROW(ParseHtmlStrings({"<table><tr><td>a<td>b<table><tr><td>c<meta name=x>d</table>e</table>"}, document,
                                anchors, handlers),
               std::runtime_error);
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"table"}));
  ThtmlTable* outer = FirstTable(document);
  ASSERT_EQ(outer->Rows.size(), 1u);
  ASSERT_EQ(outer->Rows[0]->Cells.size(), 2u);
  const TCell& second = outer->Rows[0]->Cells[1]->Cell;
  EXPECT_EQ(Kinds(second), (std::vector<std::string>{"text:b", "table"}));
  ThtmlTable* inner = FirstTable(second);
  EXPECT_EQ(Kinds(inner->Rows.at(0)->Cells.at(0)->Cell), (std::vector<std::string>{"text:c"}));
  Parse("next");  // and the next parse runs
  EXPECT_EQ(Kinds(document), (std::vector<std::string>{"text:next"}));
}

// What a layout keeps for the rest of itself (cells' heights, lines laid
// out twice in the same space) never reaches the next one: laid out again at
// other widths, a page of tables, nested tables, lists and centred text
// equals a fresh copy laid out once at that width.
TEST_F(Build, ALayoutAtAnotherWidthEqualsAFreshOne) {
  const std::string html =
      "<p>Antes da tabela, um texto comprido que quebra em linhas.</p>"
      "<table border=1 width=90%><tr><td width=30%>um dois tres quatro cinco seis</td>"
      "<td><div align=center>centro do texto que quebra</div><table border=1><tr><td>dentro um dois</td>"
      "<td>tres quatro cinco seis sete</td></tr></table></td></tr>"
      "<tr><td rowspan=2>linha alta com muitas palavras para quebrar</td><td><ul><li>item um<li>item dois</ul></td></tr>"
      "<tr><td valign=bottom>fim</td></tr></table><p>Depois.</p>";
  Parse(html);
  FakeCanvas canvas;
  const auto dump = [&](TSectionList& d, int width) {
    int index = 0, widest = 0;
    const int height = d.LayoutCell(canvas, 0, index, widest, width);
    std::ostringstream out;
    DumpCell(out, d);
    return std::to_string(height) + " " + std::to_string(widest) + "\n" + out.str();
  };
  for (int width : {700, 260, 700, 120, 430}) {
    SCOPED_TRACE("width " + std::to_string(width));
    TSectionList fresh{nullptr, platform};
    fresh.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    AnchorList freshAnchors;
    ParseHtmlStrings({html}, fresh, freshAnchors);
    EXPECT_EQ(dump(document, width), dump(fresh, width));
  }
}

TEST_F(Build, PlainTextKeepsEveryCharacter) {
  document.ClearSections();
  ParseTextStrings({"<b>a  b</b>", "&amp;"}, document, anchors);
  const TPreFormated* first = nullptr;
  for (const auto& section : document.Sections)
    if ((first = dynamic_cast<const TPreFormated*>(section.get()))) break;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text().substr(0, 11), "<b>a  b</b>");
}

}  // namespace
