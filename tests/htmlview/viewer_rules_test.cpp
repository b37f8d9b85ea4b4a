// The viewer control's rules that need no window.
#include "velk/htmlview/viewer_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace velk::htmlview {
namespace {

using B = THTMLBorderStyle;
using S = TScrollStyle;

TEST(ViewerLayout, WidthAndHeightFormulas) {
  // 400 - 3 - 20 - 16 with a vertical bar; 400 - 1 - 20 without a border or bar.
  EXPECT_EQ(LayoutWidth(400, B::htFocused, 10, S::ssBoth, 16), 361);
  EXPECT_EQ(LayoutWidth(400, B::htNone, 10, S::ssHorizontal, 16), 379);
  // A tiny control still lays out in at least one pixel.
  EXPECT_EQ(LayoutWidth(5, B::htSingle, 50, S::ssBoth, 16), 1);
  EXPECT_EQ(DocumentHeight(100, 5, S::ssBoth), 110);
  EXPECT_EQ(DocumentHeight(100, 5, S::ssHorizontal), 105);
}

TEST(ViewerLayout, ScrollBarArrangement) {
  struct Case {
    int docHeight, widest;
    S bars;
    bool vertical, horizontal;
  };
  const Case cases[] = {
      {100, 100, S::ssBoth, false, false},     // short and narrow: no bars
      {5000, 100, S::ssBoth, true, false},     // tall
      {100, 1000, S::ssBoth, false, true},     // wide
      {290, 1000, S::ssBoth, true, true},      // wide, and the horizontal bar makes it too tall
      {5000, 1000, S::ssVertical, true, false},
      {5000, 1000, S::ssNone, false, false},
  };
  for (const Case& c : cases) {
    const auto a = ArrangeScrollBars(400, 300, B::htFocused, c.bars, 16, 10, c.docHeight, c.widest);
    EXPECT_EQ(a.Vertical, c.vertical) << c.docHeight << " " << c.widest;
    EXPECT_EQ(a.Horizontal, c.horizontal) << c.docHeight << " " << c.widest;
    EXPECT_EQ(a.PanelWidth, 398 - (c.vertical ? 16 : 0));
    EXPECT_EQ(a.PanelHeight, 298 - (c.horizontal ? 16 : 0));
    EXPECT_EQ(a.VPage, a.PanelHeight + 1);
    EXPECT_EQ(a.VLargeChange, a.PanelHeight - 16);
  }
  // The widest line counts up to 2000; the large change never falls below 1.
  const auto wide = ArrangeScrollBars(10, 10, B::htNone, S::ssBoth, 16, 10, 0, 5000);
  EXPECT_EQ(wide.HMax, 2020);
  EXPECT_EQ(wide.HLargeChange, 1);
  EXPECT_EQ(wide.VLargeChange, 1);
}

TEST(ViewerScroll, ClampNeverGoesNegative) {
  EXPECT_EQ(ClampScroll(500, 100, 300), 0);  // a short document
  EXPECT_EQ(ClampScroll(-5, 1000, 300), 0);
  EXPECT_EQ(ClampScroll(900, 1000, 300), 700);
  EXPECT_EQ(ClampScroll(400, 1000, 300), 400);
}

TEST(ViewerScroll, PositionSaturatesInsteadOfWrapping) {
  EXPECT_EQ(PackPosition({3, 20}), (3 << 16) | 20);
  // A section taller than 65535 pixels: the offset stops at 0xFFFF.
  EXPECT_EQ(PackPosition({2, 70000}), (2 << 16) | 0xFFFF);
  EXPECT_EQ(PackPosition({0, -5}), 0);
  EXPECT_EQ(PackPosition({100000, 1}), (0x7FFF << 16) | 1);
}

TEST(ViewerScroll, AutoScrollSteps) {
  EXPECT_EQ(AutoScrollStep(150, 300, 16), 0);
  EXPECT_EQ(AutoScrollStep(0, 300, 16), -16);
  EXPECT_EQ(AutoScrollStep(-16, 300, 16), -128);
  EXPECT_EQ(AutoScrollStep(301, 300, 16), 16);
  EXPECT_EQ(AutoScrollStep(315, 300, 16), 16);
  EXPECT_EQ(AutoScrollStep(330, 300, 16), 128);
}

TEST(ViewerPaint, TilesStayOnTheDocument) {
  // Scrolled by 25 with 10-pixel tiles, a clip from 0: tiles at -15, -5, 5, ...
  EXPECT_EQ(FirstTile(25, 10, 0), -15);
  // A clip from 37: the first tile starts at 25 (one back from the one at 35).
  EXPECT_EQ(FirstTile(25, 10, 37), 25);
  // An empty picture gives no tiles (and no division).
  EXPECT_EQ(FirstTile(25, 0, 0), std::nullopt);
}

HistoryEntry Entry(const std::string& file, int offset = 0) {
  return {file, file + " title", {0, offset}, LoadMode::Html};
}

TEST(ViewerHistory, NewestFirstAndBounded) {
  History h;
  // The first document: nothing before it.
  EXPECT_TRUE(h.Add(2, Entry(""), Entry("a")));
  EXPECT_TRUE(h.Add(2, Entry("a"), Entry("b")));
  EXPECT_TRUE(h.Add(2, Entry("b"), Entry("c")));
  ASSERT_EQ(h.Entries().size(), 2u);
  EXPECT_EQ(h.Entries()[0].FileName, "c");
  EXPECT_EQ(h.Entries()[1].FileName, "b");
  EXPECT_TRUE(h.Clear());
  EXPECT_FALSE(h.Clear());
}

TEST(ViewerHistory, NothingRecorded) {
  History h;
  EXPECT_FALSE(h.Add(0, Entry("a"), Entry("b")));  // the application's setting
  EXPECT_FALSE(h.Add(5, Entry("a"), Entry("")));   // no current file
  EXPECT_FALSE(h.Add(5, Entry("a", 7), Entry("a", 7)));  // nothing moved
  EXPECT_TRUE(h.Entries().empty());
  // Within one file, a move of the view counts.
  EXPECT_TRUE(h.Add(5, Entry("a", 7), Entry("a", 300)));
}

TEST(ViewerNames, ExpandName) {
  const auto full = [](const std::string& path) { return "FULL(" + path + ")"; };
  struct Case {
    const char *name, *root, *base, *current, *expected;
  };
  const Case cases[] = {
      {"b.htm", "", "", "c:\\docs\\a.htm", "FULL(c:\\docs\\b.htm)"},
      {" sub/b.htm ", "", "", "c:\\docs\\a.htm", "FULL(c:\\docs\\sub\\b.htm)"},
      {"/b.htm", "c:\\root", "", "c:\\docs\\a.htm", "c:\\root\\b.htm"},
      {"/b.htm", "", "", "c:\\docs\\a.htm", "FULL(\\b.htm)"},
      {"file:///d|/x/y.htm", "", "", "c:\\docs\\a.htm", "d:\\x\\y.htm"},
      {"d:\\x.htm", "", "", "c:\\docs\\a.htm", "d:\\x.htm"},
      {"b.htm", "", "file:///e|/base/page.htm", "c:\\docs\\a.htm", "FULL(e:\\base\\b.htm)"},
      {"b.htm", "", "DosPath", "c:\\docs\\a.htm", "b.htm"},
      {"\\\\server\\share\\b.htm", "", "", "c:\\docs\\a.htm", "FULL(\\\\server\\share\\b.htm)"},
      // Decoded once: "%2541" is "%41", not "A"; "%00" stays as written.
      {"a%2541.htm", "", "", "c:\\d\\a.htm", "FULL(c:\\d\\a%41.htm)"},
      {"a%00b.htm", "", "", "c:\\d\\a.htm", "FULL(c:\\d\\a%00b.htm)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandDocumentName(c.name, c.root, c.base, c.current, full), c.expected) << c.name;
  EXPECT_EQ(NormalizeServerRoot("  c:\\root\\ "), "c:\\root");
}

TEST(ViewerNames, LinkKinds) {
  EXPECT_EQ(LinkKindOf("c:\\a\\b.HTM"), LinkKind::Html);
  EXPECT_EQ(LinkKindOf("b.html"), LinkKind::Html);
  EXPECT_EQ(LinkKindOf("p.Jpeg"), LinkKind::Picture);
  EXPECT_EQ(LinkKindOf("p.png"), LinkKind::Picture);
  EXPECT_EQ(LinkKindOf("x.txt"), LinkKind::Other);
  EXPECT_EQ(LinkKindOf("c:\\dir.htm\\noext"), LinkKind::Other);
}

TEST(ViewerMeta, RefreshContent) {
  auto r = ParseMetaRefresh("5; URL=next.htm");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Delay, 5);
  EXPECT_EQ(r->Url, "next.htm");
  EXPECT_FALSE(ParseMetaRefresh("5"));
  EXPECT_FALSE(ParseMetaRefresh("0; url=x.htm"));
  EXPECT_FALSE(ParseMetaRefresh("soon; url=x.htm"));
  EXPECT_FALSE(ParseMetaRefresh("99999999999; url=x.htm"));
}

TEST(ViewerSelection, WordCharacters) {
  const std::string text = "x a\xE7\xE3o, 12\xD7y";
  const auto at = [&](int i) { return i >= 0 && i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : -1; };
  EXPECT_EQ(WordAround(at, 3), std::make_pair(2, 6));  // "ação"
  EXPECT_EQ(WordAround(at, 6), std::make_pair(6, 6));  // ","
  EXPECT_EQ(WordAround(at, 8), std::make_pair(8, 10));  // "12", up to the multiplication sign
  EXPECT_FALSE(IsWordChar(247));
  EXPECT_TRUE(IsWordChar(255));
  EXPECT_FALSE(IsWordChar('_'));
}

}  // namespace
}  // namespace velk::htmlview
