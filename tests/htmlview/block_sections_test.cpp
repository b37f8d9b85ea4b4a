// Block sections, list markers and the indent manager on the fake measurer.
#include <gtest/gtest.h>

#include "text_fixture.h"

namespace velk::htmlview::testing {
namespace {

using V = std::vector<std::string>;

TEST(IndentManager, FloatsAndListLevelsPushTheEdges) {
  IndentManager indent;
  indent.SetEdges(0, 600);
  TImageObj image(0, TAttributeList{});
  image.ObjAlign = ImageAlign::Left;
  image.ImageWidth = 100;
  image.ImageHeight = 80;
  image.HSpace = 4;
  indent.PlaceFloatingImage(50, image);
  EXPECT_EQ(image.IndentX, 0);
  EXPECT_EQ(indent.LeftEdgeAt(49), 0);
  EXPECT_EQ(indent.LeftEdgeAt(50), 104);
  EXPECT_EQ(indent.LeftEdgeAt(129), 104);
  EXPECT_EQ(indent.LeftEdgeAt(130), 0);

  // A right float: its entry is a negative offset, the image sits against the edge.
  TImageObj right(0, TAttributeList{});
  right.ObjAlign = ImageAlign::Right;
  right.ImageWidth = 60;
  right.ImageHeight = 20;
  right.HSpace = 5;
  indent.PlaceFloatingImage(60, right);
  EXPECT_EQ(indent.RightEdgeAt(60), 600 - 65);
  EXPECT_EQ(right.IndentX, 600 - 60);
  int left = 0, rightBottom = 0;
  indent.ClearBottoms(left, rightBottom);
  EXPECT_EQ(left, 131);
  EXPECT_EQ(rightBottom, 81);
  EXPECT_EQ(indent.FloatsBottom(), 130);

  // Level 2 opens two indents; closing them ends their entries at Y2 - 1.
  indent.SetListLevel(200, 2);
  EXPECT_EQ(indent.LeftEdgeAt(200), 70);
  indent.AddFloat(210, 30, HorzAlign::Left, 40);  // a float inside the indent
  EXPECT_EQ(indent.LeftEdgeAt(210), 100);
  indent.SetListLevel(220, 1);
  EXPECT_EQ(indent.ListBottom(0), 251);  // below the float inside level 1's indent
  EXPECT_EQ(indent.ListBottom(400), 400);
  indent.SetListLevel(300, 0);
  EXPECT_EQ(indent.LeftEdgeAt(298), 35);
  EXPECT_EQ(indent.LeftEdgeAt(299), 0);
  EXPECT_EQ(indent.FloatsBottom(), 299);
  indent.AddFloat(400, 30, HorzAlign::Center, 40);  // no side: nothing
  EXPECT_EQ(indent.RightEdgeAt(400), 600);
}

// Layout asks downward and the entries it has passed stop being looked
// through; a question about a Y above them (a rule painted after the
// layout) still sees every entry, on both sides and for list bottoms.
TEST(IndentManager, AQuestionAboveTheLastOneAskedStillSeesEveryEntry) {
  IndentManager indent;
  indent.SetEdges(0, 600);
  indent.AddFloat(50, 104, HorzAlign::Left, 80);
  indent.AddFloat(50, 60, HorzAlign::Right, 80);
  for (int y = 200; y < 20000; y += 40) {  // definition entries: open and close level 1
    indent.SetListLevel(y, 1);
    EXPECT_EQ(indent.LeftEdgeAt(y + 5), 35);
    indent.SetListLevel(y + 20, 0);
  }
  EXPECT_EQ(indent.LeftEdgeAt(20000), 0);
  EXPECT_EQ(indent.RightEdgeAt(20000), 600);
  EXPECT_EQ(indent.LeftEdgeAt(100), 104);
  EXPECT_EQ(indent.RightEdgeAt(100), 540);
  EXPECT_EQ(indent.LeftEdgeAt(205), 35);
  EXPECT_EQ(indent.FloatsBottom(), 19979);
  indent.SetListLevel(20000, 1);
  EXPECT_EQ(indent.ListBottom(0), 130 + 1);  // the left float lies beyond no indent: only X > 35 counts
  indent.AddFloat(20010, 50, HorzAlign::Left, 30);
  EXPECT_EQ(indent.LeftEdgeAt(20020), 85);
  EXPECT_EQ(indent.ListBottom(20001), 20041);
}

class BlockTest : public TextFixture {};

TEST_F(BlockTest, FixedHeightsScaleWithTheBaseSize) {
  for (int base : {12, 24}) {
    document.SetDefaults("Arial", "Courier New", base, clBlack, 0xFF0000, clWhite);
    document.ClearSections();
    auto* paragraph = Add<TParagraphSpace>();
    auto* h1 = Add<THeadingSpace>(1);
    auto* h4 = Add<THeadingSpace>(4);
    auto* h6 = Add<THeadingSpace>(6);
    auto* rule = Add<THorzLine>(TAttributeList{});
    auto* thick = Add<THorzLine>(Attrs({Attr(SizeSy, "6")}));
    auto* tooThick = Add<THorzLine>(Attrs({Attr(SizeSy, "25")}));
    const int k = base / 12;
    EXPECT_EQ(paragraph->SectionHeight, 14 * k);
    EXPECT_EQ(h1->SectionHeight, 16 * k);
    EXPECT_EQ(h4->SectionHeight, 8 * k);
    EXPECT_EQ(h6->SectionHeight, 4 * k);
    EXPECT_EQ(rule->SectionHeight, 20 * k);
    EXPECT_EQ(thick->SectionHeight, 20 * k + 4);
    EXPECT_EQ(tooThick->VSize, 2);
  }
}

TEST_F(BlockTest, RulesSpanTheirWidthAndDrawTheirGroove) {
  struct Case {
    TAttributeList attributes;
    int width;
    V calls;
  } cases[] = {
      {Attrs({Attr(WidthSy, "150%")}), 400,
       {"SetPen 0x80000010 1", "MoveTo 10 11", "LineTo 10 9", "LineTo 390 9", "SetPen 0xC0C0C0 1",
        "LineTo 390 11", "LineTo 10 11"}},
      {Attrs({Attr(WidthSy, "50%"), Attr(AlignSy, "RIGHT"), Attr(NoShadeSy, "")}), 400,
       {"SetPen 0x000000 1", "MoveTo 200 11", "LineTo 200 9", "LineTo 400 9", "SetPen 0x000000 1",
        "LineTo 400 11", "LineTo 200 11"}},
      {Attrs({Attr(WidthSy, "100"), Attr(AlignSy, "left"), Attr(ColorSy, "red"), Attr(SizeSy, "4")}), 400,
       {"FillRect 0 9 100 13 0x20000FF"}},
      {Attrs({Attr(WidthSy, "100")}), 400,
       {"SetPen 0x80000010 1", "MoveTo 150 11", "LineTo 150 9", "LineTo 250 9", "SetPen 0xC0C0C0 1",
        "LineTo 250 11", "LineTo 150 11"}},
  };
  for (Case& c : cases) {
    document.ClearSections();
    Add<THorzLine>(c.attributes);
    Layout(c.width);
    canvas.ClearLog();
    Paint();
    V drawn;
    for (const std::string& line : canvas.Log())
      if (line.find("Palette") == std::string::npos) drawn.push_back(line);
    EXPECT_EQ(drawn, c.calls);
  }
  // Off a white background the lower pen is the button highlight.
  document.SetBackground(clBlack);
  document.ClearSections();
  Add<THorzLine>(TAttributeList{});
  Layout(400);
  canvas.ClearLog();
  Paint();
  EXPECT_EQ(Logged("SetPen").back(), "SetPen 0x80000014 1");
}

TEST_F(BlockTest, OrderedMarkersByTypeAndNumber) {
  struct Case {
    char type;
    int number;
    std::string marker;
  } cases[] = {{'A', 27, "Z."}, {'a', 2, "b."}, {'i', 25, "xx."}, {'I', 4, "IV."}, {'A', 0, "0."},
               {'i', -3, "-3."}, {'1', 12, "12."}};
  for (const Case& c : cases) EXPECT_EQ(ListMarkerText(c.type, c.number), c.marker) << c.type << c.number;

  auto item = std::make_unique<TOListItem>(document, 1, TUrlTarget{}, Font(), 'A', 27);
  item->AppendText("last");
  document.AppendSection(std::move(item));
  Layout();
  canvas.ClearLog();
  Paint();
  // Right-aligned 5 pixels left of the indent, on the baseline (16 - 3).
  EXPECT_EQ(Logged("TextOut").at(0), "TextOut 30 13 \"Z.\"");
  EXPECT_EQ(Logged("TextOut").at(1), "TextOut 35 13 \"last\"");
}

TEST_F(BlockTest, BulletsAreColouredByLevelOnLightBackgroundsAndOutlinedElsewhere) {
  for (int level : {1, 2, 3}) {
    auto item = std::make_unique<TUListItem>(document, level, TUrlTarget{}, Font());
    item->AppendText("x");
    document.AppendSection(std::move(item));
  }
  Layout();
  canvas.ClearLog();
  Paint();
  // Centred 8 pixels left of the indent, half a line above the line's bottom.
  EXPECT_EQ(Logged("Ellipse"), V({"Ellipse 25 6 30 11", "Ellipse 60 22 65 27", "Ellipse 95 38 100 43"}));
  V brushes = Logged("SetBrush");
  EXPECT_EQ(brushes, V({"SetBrush 0x800000", "SetBrush 0xFFFFFF", "SetBrush 0x000080", "SetBrush 0xFFFFFF",
                        "SetBrush 0x0000FF", "SetBrush 0xFFFFFF"}));

  document.SetBackground(0x400000);  // dark blue
  canvas.ClearLog();
  Paint();
  EXPECT_EQ(Logged("SetClearBrush").size(), 3u);
  EXPECT_EQ(Logged("SetBrush"), V(3, "SetBrush 0x400000"));
  EXPECT_TRUE(Logged("SetPen").empty());

  // A plain item and a definition item have no marker.
  document.ClearSections();
  auto plain = std::make_unique<TUListItem>(document, 1, TUrlTarget{}, Font());
  plain->Plain = true;
  plain->AppendText("x");
  document.AppendSection(std::move(plain));
  auto definition = std::make_unique<TDListItem>(document, 1, TUrlTarget{}, Font());
  definition->AppendText("y");
  document.AppendSection(std::move(definition));
  Layout();
  canvas.ClearLog();
  Paint();
  EXPECT_TRUE(Logged("Ellipse").empty());
}

TEST_F(BlockTest, SelectionIsInvertedAcrossRunsAndScriptsAreShifted) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  section->AppendText("ab");
  document.SubSupState = 2;
  section->SetCurrentFont(Font());
  section->AppendText("cd");
  document.SubSupState = 1;
  section->SetCurrentFont(Font());
  section->AppendText("ef");
  document.AppendSection(std::move(section));
  Layout();
  document.SelStart = 1;
  document.SelEnd = 5;
  canvas.ClearLog();
  Paint();
  // Baseline 13; the superscript's 9-point run is a third of the line higher,
  // the subscript half its descent and a pixel lower.
  EXPECT_EQ(Logged("TextOut"), V({"TextOut 0 13 \"a\"", "TextOut 29 15 \"f\""}));
  EXPECT_EQ(Logged("ExtTextOut"), V({"ExtTextOut 7 13 opaque 7 0 14 16 \"b\"", "ExtTextOut 14 8 opaque 14 0 24 16 \"cd\"",
                                     "ExtTextOut 24 15 opaque 24 0 29 16 \"e\""}));
  EXPECT_EQ(Logged("SetBackColor").at(0), "SetBackColor " + ColourText(PaletteColour(clBlack)));
}

}  // namespace
}  // namespace velk::htmlview::testing
