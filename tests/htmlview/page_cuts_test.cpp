// Cutting a laid-out document into pages, on the fake measurer: the cut
// never goes through a line or a table row (with the rows its cells span),
// and every page holds at least one line, even one taller than a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/builder.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/page_cuts.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace {

using namespace velk::htmlview;

using Bands = std::vector<Band>;

TEST(CutPages, EndsEachPageBeforeTheLineThatWouldCrossIt) {
  const struct {
    const char* caso;
    Bands bands;
    int bottom, pageHeight;
    Bands pages;
  } casos[] = {
      {"lines that fit", {{0, 10}, {10, 20}, {20, 30}, {30, 40}}, 40, 25, {{0, 20}, {20, 40}}},
      {"exactly a page", {{0, 10}, {10, 20}}, 20, 20, {{0, 20}}},
      {"a line taller than a page", {{5, 10}, {10, 50}, {50, 60}}, 65, 20, {{0, 10}, {10, 50}, {50, 65}}},
      {"the first line too tall", {{5, 50}}, 55, 20, {{0, 50}}},
      // A cut in blank space; the next page starts at its first line.
      {"a gap", {{0, 10}, {15, 25}}, 25, 12, {{0, 12}, {15, 25}}},
      {"blank after the last line", {{0, 10}}, 100, 15, {{0, 15}}},
      {"no height", {}, 0, 20, {{0, 0}}},
      {"no page height", {{0, 3}, {3, 6}}, 6, 0, {{0, 3}, {3, 6}}},
  };
  for (const auto& c : casos) EXPECT_EQ(CutPages(c.bands, 0, c.bottom, c.pageHeight), c.pages) << c.caso;
}

struct Document : ::testing::Test {
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  AnchorList anchors;
  int height = 0;

  void Build(const std::string& html, int width) {
    document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    ParseHtmlStrings({html}, document, anchors);
    // Laid out wider first: what the cut reads must be the last layout's.
    Layout(3 * width);
    Layout(width);
  }
  void Layout(int width) {
    FakeCanvas canvas;
    int index = 0, widest = 0;
    height = document.LayoutCell(canvas, 5, index, widest, width) + 10;
  }
  const ThtmlTable& Table() const {
    for (const auto& s : document.Sections)
      if (auto* t = dynamic_cast<const ThtmlTable*>(s.get())) return *t;
    throw std::logic_error("no table");
  }
};

TEST_F(Document, NoPageCutsALineOrATableRow) {
  std::string html = "<p>";
  for (int i = 0; i < 60; ++i) html += "palavra" + std::to_string(i) + " ";
  html += "</p><table border=1><tr><td rowspan=3>alto<br>alto<br>alto<br>alto<br>alto</td><td>a</td></tr>"
          "<tr><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>"
          "<p><font size=7>Grande</font></p><p>fim</p>";
  Build(html, 200);

  // Every section, of text or not, stands where the layout put it.
  int y = 5;
  for (const auto& s : document.Sections) {
    EXPECT_EQ(s->Top, y);
    y += s->SectionHeight;
  }

  const Bands bands = UncuttableBands(document);
  // Every line of the paragraph is a band of its own.
  const TSection* paragraph = nullptr;
  for (const auto& s : document.Sections)
    if (auto* t = dynamic_cast<const TSection*>(s.get()); t && !paragraph && !t->Lines().empty()) paragraph = t;
  ASSERT_NE(paragraph, nullptr);
  ASSERT_GT(paragraph->Lines().size(), 5u);
  int lineTop = paragraph->Top;
  for (const LineRec& line : paragraph->Lines()) {
    EXPECT_NE(std::find(bands.begin(), bands.end(), Band{lineTop, lineTop + line.Height()}), bands.end());
    lineTop += line.Height();
  }
  // The three rows the tall cell spans are one band; the fourth row another.
  const ThtmlTable& table = Table();
  const int rowsTop = table.Top;
  const int threeRows = table.Rows[0]->RowHeight + table.Rows[1]->RowHeight + table.Rows[2]->RowHeight;
  EXPECT_NE(std::find(bands.begin(), bands.end(), Band{rowsTop, rowsTop + threeRows}), bands.end());

  for (int pageHeight : {8, 16, 19, 40, 57, 100, 1000}) {
    SCOPED_TRACE(pageHeight);
    const Bands pages = CutPages(bands, 0, height, pageHeight);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().Top, 0);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (p > 0) {
        EXPECT_GE(pages[p].Top, pages[p - 1].Bottom);
      }
      int lines = 0;
      for (const Band& b : bands) lines += b.Top >= pages[p].Top && b.Bottom <= pages[p].Bottom;
      EXPECT_GE(lines, 1) << "page " << p;
      // Taller than asked only to hold one line whole.
      if (pages[p].Bottom - pages[p].Top > pageHeight) {
        EXPECT_EQ(lines, 1) << "page " << p;
      }
    }
    // Each band lies whole on one page.
    for (const Band& b : bands) {
      int on = 0;
      for (const Band& page : pages) on += b.Top >= page.Top && b.Bottom <= page.Bottom;
      EXPECT_EQ(on, 1) << b.Top << "-" << b.Bottom;
    }
  }
}

}  // namespace
