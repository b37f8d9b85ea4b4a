// Tables on the fake measurer, with cells holding small word sections: the
// attributes, the span expansion and its limit, the column widths (plain,
// percentages, WIDTH), row spans, captions, floating, painting and hit tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/indent.h"
#include "velk/htmlview/section_list.h"

namespace {

using namespace velk::htmlview;

// Words measures with these constants instead of asking the canvas, so every width and height in
// the tests is a plain product of them.
constexpr int kChar = 7;   // the fake's 12-point character width
constexpr int kLine = 16;  // and line height

// Words in the fake's fixed pitch, wrapped at blanks in the width the indent
// manager leaves at its top; its minimum is the longest word, its maximum
// the whole text. A non-empty `link` makes every character a link.
class Words : public TSectionBase {
 public:
  explicit Words(std::string text, std::string link = {}) : text_(std::move(text)), link_(std::move(link)) {}

  // The layout works from the indent's free width at y, but never less than one character. For
  // example, 10 characters in a 30-pixel width give 4 to a line and 3 lines (48 high), and a
  // widest line of 28. startIndex is advanced by the length, so the next section's characters
  // follow on.
  int LayoutSection(Canvas&, int y, int& startIndex, int& maxWidth, IndentManager& indent) override {
    Top = y;
    Left = indent.LeftEdgeAt(y);
    const int width = std::max(kChar, indent.RightEdgeAt(y) - Left);
    perLine_ = std::max<int>(1, width / kChar);
    StartIndex = startIndex;
    Length = static_cast<int>(text_.size());
    startIndex += Length;
    const int lines = std::max(1, (Length + perLine_ - 1) / perLine_);
    SectionHeight = DrawHeight = lines * kLine;
    maxWidth = std::min(Length, perLine_) * kChar;
    return SectionHeight;
  }
  // The drawn x is kept so that FindCharAt can turn a point back into a column.
  int DrawSection(Canvas& canvas, const Rect&, int y, int x, IndentManager&) override {
    drawnX = x + Left;
    canvas.TextOut(x + Left, y, text_);
    return y + SectionHeight;
  }
  // "some words here" gives a minimum of 5*7 = 35 and a maximum of 15*7 = 105. Blanks count toward
  // the maximum only.
  void WidthRange(Canvas&, int& minWidth, int& maxWidth) override {
    std::size_t longest = 0, run = 0;
    for (char c : text_) {
      run = c == ' ' ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    minWidth = static_cast<int>(longest) * kChar;
    maxWidth = static_cast<int>(text_.size()) * kChar;
  }
  // Any point within the section's height hits the link, whatever its x.
  bool GetUrlAt(Canvas&, int x, int y, TFormControlObj*&, TUrlTarget& url) override {
    if (link_.empty() || y < 0 || y >= SectionHeight) return false;
    url.Assign(link_);
    return true;
  }
  // The row comes from y and the column from x measured from the drawn x, with points left of the
  // text counting as column 0. With 4 characters a line, y 20 and x drawnX+15 give 1*4 + 2 = 6. An
  // offset past the text gives -1.
  int FindCharAt(Canvas&, int x, int y, CharHit& hit) override {
    const int offset = y / kLine * perLine_ + std::max(0, x - drawnX) / kChar;
    if (offset >= Length) return -1;
    hit.InText = true;
    hit.LineTop = y / kLine * kLine;
    return StartIndex + offset;
  }
  bool CharAtPos(int index, char& c, TSectionBase*& section) override {
    if (index < StartIndex || index >= StartIndex + Length) return false;
    c = text_[static_cast<std::size_t>(index - StartIndex)];
    section = this;
    return true;
  }
  // Only the first occurrence is looked at. If it lies before `start`, the answer is -1 without
  // searching further. The last argument is ignored.
  int SearchText(int start, std::string_view text, bool) override {
    const auto at = text_.find(text);
    return at == std::string::npos || StartIndex + static_cast<int>(at) < start ? -1
                                                                               : StartIndex + static_cast<int>(at);
  }

  int Left = 0;
  int drawnX = 0;

 private:
  std::string text_, link_;
  // perLine_ is set by the last layout and stays 1 until then.
  int perLine_ = 1;
};

// Builds an attribute whose number is read from its text, with a trailing '%' dropped. "50%" gives
// 50. Text that is not a number, such as "red", leaves 0.
TAttribute Attr(Symbol code, std::string text) {
  std::string number = text;
  if (!number.empty() && number.back() == '%') number.pop_back();
  int value = 0;
  try {
    value = std::stoi(number);
  } catch (...) {
  }
  return {code, value, std::move(text)};
}

TAttributeList Attrs(std::initializer_list<TAttribute> list) {
  TAttributeList attributes;
  for (const TAttribute& a : list) attributes.Add(a);
  return attributes;
}

struct Page : ::testing::Test {
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  FakeCanvas canvas;

  // The table goes to the end of the given cell, or of the document when none is given. The
  // returned reference stays good after the unique_ptr is moved into the cell, since the table
  // itself does not move.
  ThtmlTable& AddTable(const TAttributeList& attributes = {}, TCell* cell = nullptr) {
    TCell& into = cell ? *cell : document;
    auto table = std::make_unique<ThtmlTable>(&document, 0, &into, HorzAlign::Left, attributes);
    ThtmlTable& t = *table;
    into.AppendSection(std::move(table));
    return t;
  }
  static TCellList& Row(ThtmlTable& t, const TAttributeList& attributes = {}) {
    return t.AddRow(std::make_unique<TCellList>(attributes));
  }
  // An empty text gives a cell with no section at all.
  TCellObj& Cell(TCellList& row, const std::string& text, const TAttributeList& attributes = {},
                 const std::string& link = {}) {
    row.Cells.push_back(std::make_unique<TCellObj>(&document, VertAlign::Top, attributes));
    if (!text.empty()) row.Cells.back()->Cell.AppendSection(std::make_unique<Words>(text, link));
    return *row.Cells.back();
  }
  int Layout(int width) {
    int index = 0, maxWidth = 0;
    return document.LayoutCell(canvas, 0, index, maxWidth, width);
  }
  static int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }
};

// In both bordered cases, BORDER adds 2 to the spacing: the default 2 becomes 4 and an explicit 0
// becomes 2. Spacing is capped at 40 and padding at 50, and a negative padding keeps the default
// 1. A percent WIDTH is held in tenths, so 50% is 500. LEFT and RIGHT float the table, CENTER only
// justifies it, and MIDDLE is ignored.
TEST_F(Page, AttributesClampAndBorderRaisesSpacing) {
  struct Case {
    TAttributeList attributes;
    int spacing, padding, width;
    bool percent, border, floating;
    HorzAlign justify;
    int hspace;
  };
  const Case cases[] = {
      {Attrs({}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({TAttribute{BorderSy, 1, ""}}), 4, 1, 0, false, true, false, HorzAlign::Left, 5},
      {Attrs({Attr(BorderSy, "1"), Attr(CellSpacingSy, "0")}), 2, 1, 0, false, true, false, HorzAlign::Left, 5},
      {Attrs({Attr(BorderSy, "0")}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(CellPaddingSy, "99"), Attr(CellSpacingSy, "99")}), 40, 50, 0, false, false, false, HorzAlign::Left,
       5},
      {Attrs({Attr(CellPaddingSy, "-3")}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(WidthSy, "50%")}), 2, 1, 500, true, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(WidthSy, "0%")}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(WidthSy, "150%")}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(WidthSy, "250")}), 2, 1, 250, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(AlignSy, "center")}), 2, 1, 0, false, false, false, HorzAlign::Center, 5},
      {Attrs({Attr(AlignSy, "Left")}), 2, 1, 0, false, false, true, HorzAlign::Left, 5},
      {Attrs({Attr(AlignSy, "RIGHT"), Attr(HSpaceSy, "-40")}), 2, 1, 0, false, false, true, HorzAlign::Right, 20},
      {Attrs({Attr(AlignSy, "middle")}), 2, 1, 0, false, false, false, HorzAlign::Left, 5},
      {Attrs({Attr(AlignSy, " right ")}), 2, 1, 0, false, false, true, HorzAlign::Right, 5},  // blanks around it
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ThtmlTable t(&document, 0, nullptr, HorzAlign::Left, c.attributes);
    EXPECT_EQ(t.CellSpacing, c.spacing) << i;
    EXPECT_EQ(t.CellPadding, c.padding) << i;
    EXPECT_EQ(t.SpecWidth, c.width) << i;
    EXPECT_EQ(t.AsPercent, c.percent) << i;
    EXPECT_EQ(t.HasBorder, c.border) << i;
    EXPECT_EQ(t.Float, c.floating) << i;
    EXPECT_EQ(t.Justify, c.justify) << i;
    EXPECT_EQ(t.HSpace, c.hspace) << i;
  }
}

TEST_F(Page, PercentWidthOfTheSpaceAndWidthOutOfRangeCountsAsNone) {
  ThtmlTable& t = AddTable(Attrs({Attr(WidthSy, "50%")}));
  TCellList& row = Row(t);
  Cell(row, "a");
  Cell(row, "b");
  Layout(600);
  // 50% of 600 is 300, and the columns share that less the 2 of spacing.
  EXPECT_EQ(Sum(t.Widths), 298);
  EXPECT_EQ(t.TableWidth, 300);

  // 0 % would squeeze the table to its minimums: it lays out as no WIDTH.
  for (const char* width : {"0%", "150%"}) {
    document.ClearSections();
    ThtmlTable& u = AddTable(Attrs({Attr(WidthSy, width)}));
    Cell(Row(u), "some words here");
    Layout(600);
    // 111 is the text's maximum, 15*7 = 105, plus the spacing and padding around it.
    EXPECT_EQ(u.TableWidth, 2 + 15 * kChar + 2 + 2) << width;  // the maximum, not the minimum
  }
}

TEST_F(Page, ColumnSpanCoversItsColumnsAndNarrowsItsContent) {
  ThtmlTable& t = AddTable(Attrs({Attr(CellPaddingSy, "3")}));
  TCellList& first = Row(t);
  Cell(first, "aa");
  Cell(first, "bbbb");
  Cell(first, "cccccc");
  TCellObj& wide = Cell(Row(t), "x", Attrs({Attr(ColSpanSy, "3")}));
  Layout(600);
  ASSERT_EQ(t.NumCols, 3);
  EXPECT_EQ(wide.Width, t.Widths[0] + t.Widths[1] + t.Widths[2]);
  // The content is narrower than the span by the spacing and by the padding on both sides, 3 each
  // here.
  EXPECT_EQ(wide.Cell.Indent.Width, wide.Width - t.CellSpacing - 2 * t.CellPadding);
  EXPECT_EQ(t.Rows[1]->Cells.size(), 3u);  // two placeholders after it
  EXPECT_EQ(t.Rows[1]->Cells[1]->ColSpan, 0);
}

TEST_F(Page, RowSpanIsClampedAndCoversTheRowsItSpans) {
  ThtmlTable& t = AddTable();
  TCellList& first = Row(t);
  TCellObj& tall = Cell(first, "tall", Attrs({Attr(RowSpanSy, "99")}));
  Cell(first, "a");
  TCellList& second = Row(t);
  Cell(second, "b");
  Layout(600);
  // A span of 99 is cut to the 2 rows the table has.
  EXPECT_EQ(tall.RowSpan, 2);
  EXPECT_EQ(tall.Height, t.Rows[0]->RowHeight + t.Rows[1]->RowHeight);
  ASSERT_EQ(second.Cells.size(), 2u);  // placeholder at column 0, then "b"
  EXPECT_EQ(second.Cells[0]->ColSpan, 0);

}

TEST_F(Page, ClickInTheLowerPartOfARowSpanFindsTheSpanningCell) {
  ThtmlTable& t = AddTable();
  TCellList& first = Row(t);
  TCellObj& tall = Cell(first, "linked words that wrap over many narrow lines", Attrs({Attr(RowSpanSy, "2"),
                                                                                    Attr(WidthSy, "50")}),
                        "http://span");
  Cell(first, "b");
  Cell(Row(t), "c");
  Layout(600);
  document.DrawCell(canvas, {0, 0, 600, 2000}, 0, 0, 600);
  // The 50-pixel WIDTH makes the linked text wrap to more than four lines, so the cell reaches
  // into the second row.
  ASSERT_GT(tall.ContentHeight, 4 * kLine);
  const int y = t.Rows[0]->RowHeight + t.Rows[1]->RowHeight / 2;  // in the second row's band
  TFormControlObj* control = nullptr;
  TUrlTarget url;
  ASSERT_TRUE(t.GetUrlAt(canvas, t.PaintedX + 10, y, control, url));
  EXPECT_EQ(url.Url, "http://span");
  CharHit hit;
  EXPECT_GE(t.FindCharAt(canvas, t.PaintedX + 10, y, hit), tall.Cell.StartIndex);
  // Over the spacing left of the cells: nothing.
  EXPECT_FALSE(t.GetUrlAt(canvas, t.PaintedX + t.TableWidth + 1, y, control, url));
}

// Three tables have 31 columns, or a span of 2000000000. Each is dropped with its own message,
// while the other tables and the text after them still lay out.
TEST_F(Page, TooManyColumnsDropsOnlyThatTableBeforeExpandingIt) {
  Cell(Row(AddTable()), "before");
  ThtmlTable& wide = AddTable();
  TCellList& row = Row(wide);
  for (int i = 0; i < 31; ++i) Cell(row, "c");
  ThtmlTable& huge = AddTable();
  Cell(Row(huge), "h", Attrs({Attr(ColSpanSy, "2000000000")}));
  // A 31-column table inside a cell of an outer table drops only itself.
  ThtmlTable& outer = AddTable();
  TCellObj& holder = Cell(Row(outer), "kept");
  ThtmlTable& inner = AddTable({}, &holder.Cell);
  TCellList& innerRow = Row(inner);
  for (int i = 0; i < 31; ++i) Cell(innerRow, "c");
  document.AppendSection(std::make_unique<Words>("after"));

  Layout(600);
  EXPECT_TRUE(wide.Dropped);
  EXPECT_TRUE(huge.Dropped);
  EXPECT_TRUE(inner.Dropped);
  EXPECT_FALSE(outer.Dropped);
  EXPECT_GT(outer.SectionHeight, 0);
  EXPECT_GT(document.Sections.back()->SectionHeight, 0);
  EXPECT_EQ(platform.messages,
            std::vector<std::string>(3, "Table has too many Columns"));
  // The span is refused before a placeholder is made for it, and no cell of
  // a dropped table is measured: the layout lays "before" and "kept" out
  // twice each (to measure, then to place them), and the four tables of the
  // document (three of them failing) and "after" once.
  EXPECT_EQ(huge.Rows[0]->Cells.size(), 1u);
  EXPECT_EQ(document.SectionLayouts(), 2 + 2 + 4 + 1);
}

TEST_F(Page, ColumnPercentagesTakeTheirShareOfTheWidth) {
  // As the IC result page: cells of 7, 20, 60 and 13 % in a 95 % table.
  ThtmlTable& t = AddTable(Attrs({Attr(WidthSy, "95%"), Attr(BorderSy, "1")}));
  const char* percents[] = {"7%", "20%", "60%", "13%"};
  TCellList& head = Row(t);
  for (const char* p : percents) Cell(head, "Head", Attrs({Attr(WidthSy, p)}));
  for (int r = 0; r < 5; ++r) {
    TCellList& row = Row(t);
    Cell(row, "1");
    Cell(row, "LM8016");
    Cell(row, "Temporizador de precisao, alimentacao unica de 5 V.");
    Cell(row, "National");
  }
  Layout(1000);
  // The border makes the spacing 4, so the columns share 946. The 60% column, for example, should
  // be near 946*600/1000, about 567, and the widths must add up to exactly 946.
  const int w = 950 - t.CellSpacing;
  const int expected[] = {70, 200, 600, 130};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.Widths[i], w * expected[i] / 1000, 3) << i;
  EXPECT_EQ(Sum(t.Widths), w);
}

TEST_F(Page, PercentagesWithoutWidthScaleInsteadOfVanishing) {
  // Two 45 % columns and a third whose minimum leaves them too little
  // room: they are scaled into the room (multiplied before dividing; the
  // quotient alone is below 1 and would zero them).
  ThtmlTable::Ranges r;
  r.Min = {50, 50, 200};
  r.Max = {80, 80, 300};
  r.Percent = {450, 450, 0};
  // Total runs once the three columns are filled, so its totals cover all of them.
  r.Total();
  // The third column keeps its minimum of 200. The 300 left is split 450 to 450, giving 150 each.
  EXPECT_EQ(ThtmlTable::SolvePercentages(r, 500), (std::vector<int>{150, 150, 200}));
}

TEST_F(Page, FloatingTableLetsTextFlowBesideIt) {
  ThtmlTable& t = AddTable(Attrs({Attr(AlignSy, "left")}));
  Cell(Row(t), "cell", {}, "http://inside");
  auto words = std::make_unique<Words>("text beside");
  Words& text = *words;
  document.AppendSection(std::move(words));
  Layout(600);
  // A floating table takes no height in the flow, but it keeps a draw height, and the text after
  // it starts to the right of its box.
  EXPECT_EQ(t.SectionHeight, 0);
  EXPECT_GT(t.DrawHeight, 0);
  EXPECT_GE(text.Left, t.BoxWidth + 6);
  document.DrawCell(canvas, {0, 0, 600, 400}, 0, 0, 600);

  // Over the table: no character (its section height is 0)...
  CharHit hit;
  const int x = t.PaintedX + t.CellSpacing + t.CellPadding + 1, y = t.CellSpacing + t.CellPadding + 1;
  // The point lies inside the table's cell, yet it also lies on the first row of the text beside
  // it, so the text's first character is found.
  EXPECT_EQ(document.FindCharAt(canvas, x, y, hit), text.StartIndex + 0);  // text's own row, not the table's
  // ...but the link inside it is found through the draw height.
  TFormControlObj* control = nullptr;
  TUrlTarget url;
  ASSERT_TRUE(document.GetUrlAt(canvas, x, y, control, url));
  EXPECT_EQ(url.Url, "http://inside");
}

TEST_F(Page, BorderColourShowsInTheGapsAroundCells) {
  ThtmlTable& t = AddTable(
      Attrs({Attr(BorderSy, "1"), Attr(BorderColorSy, "red"), Attr(CellSpacingSy, "6")}));
  TCellObj& cell = Cell(Row(t), "x", Attrs({Attr(BgColorSy, "blue")}));
  Layout(600);
  canvas.ClearLog();
  document.DrawCell(canvas, {0, 0, 600, 400}, 0, 0, 600);
  const int sp = t.CellSpacing;
  // The 6 asked for plus the 2 that BORDER adds.
  ASSERT_EQ(sp, 8);
  const int x0 = t.PaintedX;
  const std::string blueBox = std::to_string(x0 + sp) + " " + std::to_string(sp) + " " +
                              std::to_string(x0 + cell.Width) + " " + std::to_string(cell.Height);
  const std::string hole = std::to_string(x0 + sp - 1) + " " + std::to_string(sp - 1) + " " +
                           std::to_string(x0 + cell.Width + 1) + " " + std::to_string(cell.Height + 1);
  const auto& log = canvas.Log();
  const auto fill = std::find(log.begin(), log.end(), "FillRect " + blueBox + " 0x2FF0000");
  const std::string region = "FillRegion " + std::to_string(x0) + " 0 " + std::to_string(x0 + t.TableWidth) + " " +
                             std::to_string(t.RowsHeight) + " 0x20000FF minus " + hole;
  const auto gaps = std::find(log.begin(), log.end(), region);
  ASSERT_NE(fill, log.end());
  ASSERT_NE(gaps, log.end());
  // The cell's background is filled first. The border colour then fills the table's rectangle,
  // minus a hole one pixel larger than the cell on each side, so the fill must come before the
  // region in the log.
  EXPECT_LT(fill, gaps);
}

TEST_F(Page, CaptionAboveOrBelowAndTraversalOrder) {
  ThtmlTable& t = AddTable();
  t.Caption.Cell.AppendSection(std::make_unique<Words>("cap"));
  TCellList& row = Row(t);
  Cell(row, "one");
  Cell(row, "two");
  Layout(600);
  EXPECT_EQ(t.CaptionHeight, kLine);
  EXPECT_EQ(t.Caption.Cell.StartIndex, 0);
  // The caption is counted first, so "cap" takes 0 to 2 and the cells follow at 3 and 6.
  EXPECT_EQ(row.Cells[0]->Cell.StartIndex, 3);
  EXPECT_EQ(row.Cells[1]->Cell.StartIndex, 6);
  EXPECT_EQ(t.SearchText(0, "two", true), 6);
  char c = 0;
  TSectionBase* section = nullptr;
  ASSERT_TRUE(t.CharAtPos(4, c, section));
  EXPECT_EQ(c, 'n');
  // Index 4 falls in "one" (3 is 'o'). Index 9 is just past "two", which ends at 8.
  EXPECT_FALSE(t.CharAtPos(9, c, section));

  // With the caption below, the cells are counted first, and the caption is placed under the rows.
  t.TopCaption = false;
  Layout(600);
  EXPECT_EQ(row.Cells[0]->Cell.StartIndex, 0);
  EXPECT_EQ(t.Caption.Cell.StartIndex, 6);
  EXPECT_EQ(t.Caption.Cell.LayoutTop, t.RowsHeight);
}

// Random tables: spans, pixel and percentage widths; widths are never
// negative, and without percentages they fill W whenever it lies between
// the totals.
TEST_F(Page, RandomTablesGiveSoundWidths) {
  // A fixed seed keeps every case the same on each run, so a failing n can be replayed.
  std::mt19937 random(12);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int n = 0; n < 10000; ++n) {
    document.ClearSections();
    const bool percentages = n % 2 == 0;
    TAttributeList tableAttributes;
    if (pick(0, 3) == 0) tableAttributes.Add(Attr(WidthSy, std::to_string(pick(1, 100)) + "%"));
    ThtmlTable& t = AddTable(tableAttributes);
    const int rows = pick(1, 4);
    for (int r = 0; r < rows; ++r) {
      TCellList& row = Row(t);
      const int cells = pick(1, 5);
      for (int c = 0; c < cells; ++c) {
        TAttributeList attributes;
        if (pick(0, 4) == 0) attributes.Add(Attr(ColSpanSy, std::to_string(pick(2, 3))));
        if (pick(0, 5) == 0) attributes.Add(Attr(RowSpanSy, std::to_string(pick(2, 4))));
        const int kind = pick(0, 4);
        if (kind == 0) attributes.Add(Attr(WidthSy, std::to_string(pick(1, 300))));
        if (kind == 1 && percentages) attributes.Add(Attr(WidthSy, std::to_string(pick(1, 100)) + "%"));
        Cell(row, std::string(static_cast<std::size_t>(pick(0, 12)), 'w') + " " +
                      std::string(static_cast<std::size_t>(pick(0, 30)), 'v'),
             attributes);
      }
    }
    const int width = pick(30, 900);
    Layout(width);
    for (int w : t.Widths) ASSERT_GE(w, 0) << n;
    // Only tables with no percentages and no table WIDTH are checked for filling the width.
    if (percentages || t.SpecWidth > 0) continue;
    const bool plain = t.HasPixelWidthCells;
    const ThtmlTable::Ranges r = plain ? t.ColumnWidthRanges(canvas) : t.ColumnWidthRangesWithPercent(canvas, 0);
    // The room is the width less the spacing, but never under 20.
    const int w = std::max(width - t.CellSpacing, 20);
    if (r.TotalMin < w && w < r.TotalMax) {
      // Each column may be a pixel off from rounding, hence a tolerance of one pixel a column.
      EXPECT_NEAR(Sum(t.Widths), w, t.NumCols) << n;
    }
  }
}

}  // namespace
