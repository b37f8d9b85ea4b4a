// Text sections on the fake measurer: line breaking, alignment, floats and
// clearing, hit tests, search, copy, fonts and the shared font cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "text_fixture.h"

namespace velk::htmlview::testing {
namespace {

using V = std::vector<std::string>;

// Adds nothing to TextFixture; each test gets its own document, canvas and fake platform, with the
// defaults of SetUp (size 12, so 7 pixels a character and 16 a line).
class TextSectionTest : public TextFixture {};

// Width 70 holds exactly ten characters. For example "abcd efgh ij" breaks after "abcd efgh "
// (nine characters and its blank, 70 pixels), leaving "ij" for a second line.
TEST_F(TextSectionTest, LinesBreakAtBlanksAndNeverSplitAWord) {
  struct Case {
    std::vector<std::string> appends;
    int width;
    V lines;
  } cases[] = {
      // A word wider than the line stays whole on a line of its own.
      {{"ab xxxxxxxxxxxxxxxxxxxx cd"}, 70, {"ab ", "xxxxxxxxxxxxxxxxxxxx ", "cd"}},
      {{"xxxxxxxxxxxxxxx"}, 70, {"xxxxxxxxxxxxxxx"}},
      // One blank where two appends meet, none at the start.
      {{"a ", " b"}, 700, {"a b"}},
      {{" lead"}, 700, {"lead"}},
      // A line that ends on a blank takes the blanks after it.
      {{"abcd efgh   ij"}, 70, {"abcd efgh   ", "ij"}},
      {{"abcd efgh ij"}, 70, {"abcd efgh ", "ij"}},
      {{"abcdefghij   klm"}, 70, {"abcdefghij   ", "klm"}},
  };
  // Clearing first leaves each case as the only section. The section is built by hand rather than
  // with Text() so that several appends land in one section and the blank rule where they meet can
  // be checked.
  for (const Case& c : cases) {
    document.ClearSections();
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
    for (const std::string& text : c.appends) section->AppendText(text);
    TSection* s = section.get();
    document.AppendSection(std::move(section));
    Layout(c.width);
    EXPECT_EQ(LineTexts(*s), c.lines) << c.appends[0];
    // Every line is plain size-12 text here, so the height must be exactly 16 per line.
    EXPECT_EQ(s->SectionHeight, 16 * static_cast<int>(c.lines.size()));
  }
}

// Checks where a one-line section starts for each alignment, including a word wider than its line.
TEST_F(TextSectionTest, AlignedLinesStayInsideTheirSpace) {
  struct Case {
    std::string text;
    HorzAlign alignment;
    int width;
    int leftX;
  } cases[] = {
      {"x   ", HorzAlign::Right, 700, 700 - 8},        // trailing blanks do not count; one pixel off the edge
      {"xxxxxxxxxxxxxxxxxxxx", HorzAlign::Right, 70, 0},  // wider than the line: at the left edge, not left of it
      {"xxxxxxxxxxxxxxxxxxxx", HorzAlign::Center, 70, 0},
      {"xx", HorzAlign::Center, 70, (70 - 14) / 2},
      {"xx", HorzAlign::Left, 70, 0},
  };
  // For "xx" centred in 70 the text is 14 wide, so it starts at (70 - 14) / 2 = 28.
  for (const Case& c : cases) {
    document.ClearSections();
    TSection* s = Text(c.text, c.alignment);
    Layout(c.width);
    ASSERT_EQ(s->Lines().size(), 1u);
    // HorzAlign is printed as its int value so that a failing case can be named.
    EXPECT_EQ(s->Lines()[0].LineLeftX, c.leftX) << c.text << " " << static_cast<int>(c.alignment);
  }
}

// The left float is 100 wide with hspace 4, so text beside it starts at 104. The right float
// narrows the right edge by the same 104, but only down to its bottom at 50.
TEST_F(TextSectionTest, TextFlowsBesideALeftFloatAndClearRightPassesOnlyRightFloats) {
  auto first = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  first->AddImage(Attrs({Attr(AlignSy, "left"), Attr(WidthSy, "100"), Attr(HeightSy, "200"), Attr(HSpaceSy, "4")}),
                  &document);
  first->AddImage(Attrs({Attr(AlignSy, "right"), Attr(WidthSy, "100"), Attr(HeightSy, "50"), Attr(HSpaceSy, "4")}),
                  &document);
  first->AppendText(" beside");
  TSection* beside = first.get();
  document.AppendSection(std::move(first));
  TSection* cleared = Text("below the right float");
  cleared->SetClear(Attrs({Attr(ClearSy, "Right")}));
  Layout(700);
  // Each image takes one character in the text, and the blank that opened " beside" is not kept
  // after them.
  EXPECT_EQ(LineTexts(*beside), V({std::string("\x04\x04") + "beside"}));
  EXPECT_EQ(beside->Lines()[0].LineLeftX, 104);
  // RightEdgeAt is asked at a y inside the right float and at its bottom, where the edge is back
  // to the full 700.
  EXPECT_EQ(document.Indent.RightEdgeAt(0), 700 - 104);
  EXPECT_EQ(document.Indent.RightEdgeAt(50), 700);
  // The cleared section starts below the right float (bottom 50), beside the left one.
  int x = 0, y = 0;
  // The first character of the cleared section gives its top and its left: below the right float,
  // but still beside the left one.
  ASSERT_TRUE(cleared->CharPosToXY(canvas, cleared->StartIndex, x, y));
  EXPECT_EQ(y, 50);
  EXPECT_EQ(x, 104);
  // The clear value is written "Right" in mixed case; the test expects mode 2 for it.
  EXPECT_EQ(cleared->ClearMode, 2);
  // The document reaches down to the left float's bottom.
  EXPECT_EQ(Layout(700), 200);
}

// The float is 30 wide with hspace 5, 35 in all, and level 1 indents another 35 (level 2 gives 70
// in WidthRange below), so the item's text starts at 70.
TEST_F(TextSectionTest, AListItemReachesDownPastTheFloatsInItsIndent) {
  auto item = std::make_unique<TUListItem>(document, 1, TUrlTarget{}, Font());
  item->AddImage(Attrs({Attr(AlignSy, "left"), Attr(WidthSy, "30"), Attr(HeightSy, "40"), Attr(HSpaceSy, "5")}),
                 &document);
  item->AppendText("x");
  TSection* s = item.get();
  document.AppendSection(std::move(item));
  // An empty section that clears the left floats is as high as the gap.
  auto gap = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  gap->SetClear(Attrs({Attr(ClearSy, "all")}));
  TSection* cleared = gap.get();
  document.AppendSection(std::move(gap));
  Layout();
  // at() makes a missing line fail the test instead of reading past the end.
  EXPECT_EQ(s->Lines().at(0).LineLeftX, 35 + 35);
  // With the float 40 high, the item reaches to 41 instead of a single 16-pixel line.
  EXPECT_EQ(s->SectionHeight, 41);  // one past the float's bottom, not one 16-pixel line
  // The value "all" gives mode 3.
  EXPECT_EQ(cleared->ClearMode, 3);
  EXPECT_EQ(cleared->SectionHeight, 0);  // the float ends above it
}

// Every position in the document must survive a round trip: CharPosToXY, then FindCharAt on that
// point, across mixed sizes, bold, sub- and superscript, centring, wrapped lines and a second
// section.
TEST_F(TextSectionTest, EveryCharacterIsFoundWhereItIsDrawn) {
  // Runs in three sizes and a bold run, a subscript and a superscript, over several lines.
  auto section = std::make_unique<TSection>(document, 1, TUrlTarget{}, Font(), HorzAlign::Center);
  TSection* s = section.get();
  s->AppendText("The quick brown ");
  TMyFont bold = Font();
  bold.Style.Bold = true;
  s->SetCurrentFont(bold);
  s->AppendText("fox jumps ");
  // SubSupState is read by SetCurrentFont, so each state must be set before the font change it
  // applies to.
  document.SubSupState = 1;
  s->SetCurrentFont(Font(24));
  s->AppendText("over2 ");
  document.SubSupState = 2;
  s->SetCurrentFont(Font());
  s->AppendText("the lazy ");
  document.SubSupState = 0;
  s->SetCurrentFont(Font(8));
  s->AppendText("dog and mmm");
  document.AppendSection(std::move(section));
  Text("second section");
  Layout(140);
  ASSERT_GT(s->Lines().size(), 3u);
  // Run 2 is the size-24 subscript run; three quarters of 24 gives 18.
  EXPECT_EQ(s->Runs()[2].Font().RelativeSize, 18);  // a subscript at 3/4 size
  // document.Length spans both sections, so the round trip covers the second section too.
  for (int i = 0; i < document.Length; ++i) {
    int x = -1, y = -1;
    ASSERT_TRUE(document.CharPosToXY(canvas, i, x, y)) << i;
    CharHit hit;
    EXPECT_EQ(document.FindCharAt(canvas, x, y, hit), i) << "at " << x << "," << y;
  }
}

// With 7-pixel characters, "a" covers 0..6 and "m" 7..13. A click up to x 10 lands before "m",
// with the caret at 7; from 11 on it lands after it, with the caret at 14.
TEST_F(TextSectionTest, AClickOnTheLeftHalfOfACharacterLandsBeforeItTheRightHalfAfter) {
  TSection* s = Text("am");
  Layout();
  CharHit hit;
  // "m" covers x 7..13 (7 wide).
  EXPECT_EQ(document.FindCharAt(canvas, 7, 5, hit), 1);
  EXPECT_EQ(document.FindCharAt(canvas, 10, 5, hit), 1);
  EXPECT_TRUE(hit.InText);
  EXPECT_EQ(hit.CaretX, 7);
  EXPECT_EQ(document.FindCharAt(canvas, 11, 5, hit), 2);
  EXPECT_EQ(hit.CaretX, 14);
  EXPECT_EQ(document.FindCharAt(canvas, 13, 5, hit), 2);
  // A click far past the text returns the end position, 2, but with InText false.
  EXPECT_EQ(document.FindCharAt(canvas, 300, 5, hit), 2);
  EXPECT_FALSE(hit.InText);
  EXPECT_EQ(s->Lines()[0].DrawX, 0);
}

// Only the characters of the run set with HrefSy and a non-empty target report a link.
TEST_F(TextSectionTest, LinksAreFoundOnTheirTextOnly) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  section->AppendText("see ");
  TUrlTarget link;
  link.Assign("pinos.html", "main");
  section->SetCurrentFontAndLink(HrefSy, Font(), link);
  section->AppendText("pinout");
  section->SetCurrentFontAndLink(HrefSy, Font(), TUrlTarget{});  // a new run takes the link; this clears it
  section->SetCurrentFontAndLink(NameSy, Font(), link);          // not HREF: no link
  section->AppendText(" here");
  document.AppendSection(std::move(section));
  Layout();
  TFormControlObj* control = nullptr;
  TUrlTarget url;
  // "see " is 4 characters (28 pixels), so x 29 falls on the first letter of "pinout".
  ASSERT_TRUE(document.GetUrlAt(canvas, 4 * 7 + 1, 5, control, url));
  EXPECT_EQ(url.Url, "pinos.html");
  EXPECT_EQ(url.Target, "main");
  // These points are on "see", on " here" (which starts at 10 characters, 70 pixels) and far past
  // the text.
  for (int x : {1, 10 * 7 + 1, 300}) {
    TUrlTarget none;
    EXPECT_FALSE(document.GetUrlAt(canvas, x, 5, control, none)) << x;
  }
}

// An ISMAP image inside a link reports the click point, relative to the image, as a query after
// the link's URL.
TEST_F(TextSectionTest, AServerSideMapImageAddsThePointToItsLink) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  TUrlTarget link;
  link.Assign("map.cgi");
  section->SetCurrentFontAndLink(HrefSy, Font(), link);
  section->AddImage(Attrs({Attr(WidthSy, "40"), Attr(HeightSy, "30"), Attr(IsMapSy, ""), Attr(BorderSy, "0")}),
                    &document);
  section->AppendText("after");
  document.AppendSection(std::move(section));
  Layout();
  canvas.ClearLog();
  Paint();
  // The text after the image is on the baseline, whatever alignment the image drew with.
  const auto& log = canvas.Log();
  // The 40-pixel-wide image puts "after" at x 40, and its height of 30 sets the baseline at y 30.
  const auto text = std::find(log.begin(), log.end(), "TextOut 40 30 \"after\"");
  ASSERT_NE(text, log.end());
  // Searches backwards from that text output for the last alignment set before it.
  EXPECT_EQ(*std::find_if(std::make_reverse_iterator(text), log.rend(),
                          [](const std::string& line) { return line.rfind("SetTextAlign", 0) == 0; }),
            "SetTextAlign LeftBaseline");
  TFormControlObj* control = nullptr;
  TUrlTarget url;
  // The point 12,7 is inside the 40 by 30 image, which starts at 0,0 since it is the first item,
  // so it is appended as "?12,7".
  ASSERT_TRUE(document.GetUrlAt(canvas, 12, 7, control, url));
  EXPECT_EQ(url.Url, "map.cgi?12,7");
}

// Matches may not cross from one section into the next, and a difference at any place in the
// pattern, even past character 255, means no match.
TEST_F(TextSectionTest, SearchComparesTheWholeTextWithinTheSection) {
  const std::string head(300, 'a');
  Text(head + "b tail");
  TSection* second = Text("Zener DIODE");
  Layout();
  // Longer than 255 characters: a difference past 255 is no match.
  EXPECT_EQ(document.SearchText(0, head + "b", true), 0);
  EXPECT_EQ(document.SearchText(0, head + "c", true), -1);
  EXPECT_EQ(document.SearchText(0, head + "C", false), -1);
  // With case ignored, the match is at the second section's start index.
  EXPECT_EQ(document.SearchText(0, "ZENER diode", false), second->StartIndex);
  EXPECT_EQ(document.SearchText(0, "ZENER diode", true), -1);
  // A candidate near the end does not reach into what follows.
  EXPECT_EQ(document.SearchText(0, "tailZ", false), -1);
  EXPECT_EQ(document.SearchText(0, "DIODEx", false), -1);
  // The search begins at the given index, so from 2 the first "a" found is at 2.
  EXPECT_EQ(document.SearchText(2, "a", true), 2);
}

// A level-1 list item copies with three leading blanks, but only when the selection starts at the
// line's start. A CRLF is added only when the selection reaches the line's end.
TEST_F(TextSectionTest, CopyWritesIndentsOnlyForLinesSelectedFromTheirStart) {
  auto item = std::make_unique<TUListItem>(document, 1, TUrlTarget{}, Font());
  item->AppendText("item");
  document.AppendSection(std::move(item));
  Add<TParagraphSpace>();
  Add<THeadingSpace>(2);
  Add<THorzLine>(TAttributeList{});
  Text("end");
  Layout();
  struct Case {
    int start, end;
    std::string text;
  } cases[] = {
      {0, 4, "   item\r\n"},
      {1, 4, "tem\r\n"},
      {1, 3, "te"},
      {0, 5, "   item\r\n\r\n\r\n\r\ne"},
  };
  for (const Case& c : cases) {
    // The clipboard is cleared so that each case sees only its own copy.
    document.Clipboard.Clear();
    document.SelStart = c.start;
    document.SelEnd = c.end;
    document.CopyToClipboard();
    EXPECT_EQ(document.Clipboard.Text(), c.text) << c.start << "-" << c.end;
  }
}

// A text of 20000 characters is still at the limit, so "yy" is accepted. Once the length is 20002,
// past the limit, "zz" is dropped.
TEST_F(TextSectionTest, AppendingStopsPastTheLimitAndKeepsLeadingBlanksOfPreformattedText) {
  TSection* s = Text(std::string(20000, 'x'));
  s->AppendText("yy");  // 20000 is not above the limit yet
  s->AppendText("zz");
  EXPECT_EQ(s->Length, 20002);
  auto pre = std::make_unique<TPreFormated>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  // In a preformatted section the leading blanks of each append are kept, unlike the " lead" case
  // above.
  pre->AppendText("  a");
  pre->AppendText(" b");
  EXPECT_EQ(pre->Text(), "  a b");
  auto empty = std::make_unique<TPreFormated>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  TPreFormated* raw = empty.get();
  document.AppendSection(std::move(empty));
  // Appending an empty preformatted section to the document gives it a single blank.
  EXPECT_EQ(raw->Text(), " ");
}

// A preformatted line of 601 characters is not broken at its blank inside a 100-pixel space. It
// stays one line, reports its full width, and is clipped when painted.
TEST_F(TextSectionTest, PreformattedLinesBreakOnlyAtTheEndAndAreClipped) {
  auto pre = std::make_unique<TPreFormated>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  pre->AppendText(std::string(300, 'p') + " " + std::string(300, 'q'));
  TPreFormated* s = pre.get();
  document.AppendSection(std::move(pre));
  int index = 0, maxWidth = 0;
  document.LayoutCell(canvas, 0, index, maxWidth, 100);
  EXPECT_EQ(s->Lines().size(), 1u);
  // 601 characters at 7 pixels give 4207.
  EXPECT_EQ(maxWidth, 601 * 7);
  // Laying out the wide line must not leave the document's indent width changed.
  EXPECT_EQ(document.Indent.Width, 100);  // restored
  int low = 0, high = 0;
  s->WidthRange(canvas, low, high);
  EXPECT_EQ(high, 601 * 7);
  EXPECT_EQ(low, 500);
  Paint();
  EXPECT_EQ(Logged("PushClip").size(), 1u);
}

// A table lays a cell out twice in one layout of the document: the second
// time in the same space the section keeps its lines and only moves (no text
// measured again); in a space of another width, or with a float in it, the
// lines are broken again. Each result must equal that of a section laid out
// there for the first time.
TEST_F(TextSectionTest, ALayoutInTheSameSpaceKeepsTheLinesAnyOtherSpaceBreaksThemAgain) {
  const std::string text = "aaaa bbbb cccc dddd eeeeeeeeeeee ff";
  TSection* s = Text(text, HorzAlign::Center);
  Layout();
  struct Space {
    int width, y, index;
    bool leftFloat;
  };
  // Each call lays the section out alone with a fresh IndentManager whose edges match the space.
  // The optional left float is added at the space's top.
  const auto layOut = [&](TSection& section, const Space& space, int& height, int& index, int& maxWidth) {
    IndentManager indent;
    indent.SetEdges(0, space.width);
    indent.Width = space.width;
    if (space.leftFloat) indent.AddFloat(space.y, 20, HorzAlign::Left, 40);
    index = space.index;
    height = section.LayoutSection(canvas, space.y, index, maxWidth, indent);
  };
  // Collects every LineRec field that a layout sets, so that a kept layout and a fresh one can be
  // compared field by field.
  const auto lines = [](const TSection& section) {
    std::vector<std::vector<int>> all;
    for (const LineRec& l : section.Lines())
      all.push_back({l.Start, l.Ln, l.LineHt, l.SpaceBefore, l.SpaceAfter, l.LineLeftX, l.DrawX, l.DrawHeight});
    return all;
  };
  // The second space repeats the first width at another y and index; the third changes width; the
  // fourth repeats 60; the fifth adds a float; the sixth follows the float case.
  const Space spaces[] = {{90, 0, 0, false},   {90, 300, 57, false}, {60, 300, 57, false},
                          {60, 20, 3, false},  {60, 20, 3, true},    {60, 20, 3, false}};
  for (const Space& space : spaces) {
    SCOPED_TRACE("width " + std::to_string(space.width) + " y " + std::to_string(space.y) +
                 (space.leftFloat ? " beside a float" : ""));
    // ExtentCalls counts measurements on the fake canvas, so the difference shows whether the text
    // was measured again.
    const int callsBefore = canvas.ExtentCalls();
    int height = 0, index = 0, maxWidth = 0;
    layOut(*s, space, height, index, maxWidth);
    const int calls = canvas.ExtentCalls() - callsBefore;
    // A new section with the same text, laid out once in the same space, serves as the expected
    // result.
    TSection* fresh = Text(text, HorzAlign::Center);
    int freshHeight = 0, freshIndex = 0, freshMax = 0;
    layOut(*fresh, space, freshHeight, freshIndex, freshMax);
    EXPECT_EQ(lines(*s), lines(*fresh));
    EXPECT_EQ(height, freshHeight);
    EXPECT_EQ(index, freshIndex);
    EXPECT_EQ(maxWidth, freshMax);
    EXPECT_EQ(s->DrawHeight, fresh->DrawHeight);
    EXPECT_EQ(s->Top, space.y);
    EXPECT_EQ(s->StartIndex, space.index);
    EXPECT_EQ(s->FirstLineLeft, fresh->FirstLineLeft);
    // Only the same space as the layout before it measures nothing.
    const bool same = &space != spaces && space.width == (&space - 1)->width && !space.leftFloat &&
                      !(&space - 1)->leftFloat;
    if (same)
      EXPECT_EQ(calls, 0);
    else
      EXPECT_GT(calls, 0);
  }
  // A new layout of the document measures again.
  Layout();
  const int callsBefore = canvas.ExtentCalls();
  int height = 0, index = 0, maxWidth = 0;
  layOut(*s, spaces[5], height, index, maxWidth);
  EXPECT_GT(canvas.ExtentCalls(), callsBefore);
}

// Level 2 adds an indent of 70 to both ends of the range, and the float adds 50 plus hspace 5.
TEST_F(TextSectionTest, WidthRangeCountsWordsFloatsAndTheLevelIndent) {
  auto section = std::make_unique<TSection>(document, 2, TUrlTarget{}, Font(), HorzAlign::Left);
  section->AddImage(Attrs({Attr(AlignSy, "left"), Attr(WidthSy, "50"), Attr(HeightSy, "20"), Attr(HSpaceSy, "5")}),
                    &document);
  section->AppendText("ab abcdef abc");
  TSection* s = section.get();
  document.AppendSection(std::move(section));
  int low = 0, high = 0;
  s->WidthRange(canvas, low, high);
  // The widest layout puts all 13 characters of "ab abcdef abc" on one line: 55 + 91 + 70.
  EXPECT_EQ(high, 55 + 13 * 7 + 70);
  // The narrowest layout is the longest word, "abcdef" (42 pixels), beside the float and inside
  // the indent.
  EXPECT_EQ(low, 6 * 7 + 55 + 70);
}

// The type attribute is matched without regard to case. An unknown or missing type gives an edit
// control. A SELECT with size above 1 or MULTIPLE gives a list box, and size 1 a combo box.
TEST_F(TextSectionTest, FormControlsByTagAndType) {
  struct Case {
    Symbol tag;
    TAttributeList attributes;
    int kind;
    int length;  // characters the section gains
  } cases[] = {
      {InputSy, Attrs({Attr(TypeSy, "PassWord")}), kPasswordControl, 1},
      {InputSy, Attrs({Attr(TypeSy, "reset")}), kButtonControl, 1},
      {InputSy, Attrs({Attr(TypeSy, "radio")}), kRadioControl, 1},
      {InputSy, Attrs({Attr(TypeSy, "checkbox")}), kCheckBoxControl, 1},
      {InputSy, Attrs({Attr(TypeSy, "hidden")}), kHiddenControl, 0},
      {InputSy, Attrs({Attr(TypeSy, "image")}), kImageInputControl, 1},
      {InputSy, Attrs({Attr(TypeSy, "frobnicate")}), kEditControl, 1},
      {InputSy, TAttributeList{}, kEditControl, 1},
      {SelectSy, Attrs({Attr(SizeSy, "2")}), kListBoxControl, 1},
      {SelectSy, Attrs({Attr(MultipleSy, "")}), kListBoxControl, 1},
      {SelectSy, Attrs({Attr(SizeSy, "1")}), kComboBoxControl, 1},
      {TextAreaSy, TAttributeList{}, kTextAreaControl, 1},
  };
  for (const Case& c : cases) {
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
    TFormControlObj* control = section->AddFormControl(c.tag, &document, c.attributes);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind, c.kind);
    // Each control takes one character in the text, except the hidden one, which takes none.
    EXPECT_EQ(section->Length, c.length) << c.kind;
    if (c.kind == kImageInputControl) {
      // An image input also adds an image to the section, and that image points back to the
      // control.
      EXPECT_EQ(section->Images.Items.at(0)->MyFormControl, control);
    }
  }
  // The edit control sits on the line and raises it: 20 high on a 16-pixel line.
  document.ClearSections();
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  section->AppendText("name ");
  TFormControlObj* edit = section->AddFormControl(InputSy, &document, TAttributeList{});
  TSection* s = section.get();
  document.AppendSection(std::move(section));
  Layout();
  // The edit control is 20 high on a 16-pixel line, which leaves 4 pixels of extra space before
  // the line.
  EXPECT_EQ(s->Lines()[0].SpaceBefore, 4);
  Paint();
  EXPECT_TRUE(edit->ShowIt);
  // "name " is 5 characters, so the control is placed at x 35.
  EXPECT_EQ(edit->GetControl()->Left(), 35);
  EXPECT_EQ(edit->GetControl()->Top(), 0);
}

// SetDefaults is called again after the runs are built. Fields flagged as set (ColorSet, FaceSet)
// are kept; the rest take the new defaults, and relative sizes are worked out again.
TEST_F(TextSectionTest, RefreshKeepsWhatTheDocumentSetAndRederivesTheDefaults) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  section->AppendText("plain ");
  TMyFont white = Font(18);
  white.Color = PaletteColour(clWhite);
  white.ColorSet = true;
  white.Name = "Verdana";
  white.FaceSet = true;
  section->SetCurrentFont(white);
  section->AppendText("header ");
  TMyFont fixed = Font();
  fixed.Fixed = true;
  section->SetCurrentFont(fixed);
  section->AppendText("code ");
  TUrlTarget link;
  link.Assign("x.html");
  section->SetCurrentFontAndLink(HrefSy, Font(), link);
  section->AppendText("link");
  TSection* s = section.get();
  document.AppendSection(std::move(section));
  document.SetDefaults("Arial", "Lucida Console", 24, 0x008000, 0x800080, clBlack);
  const auto& runs = s->Runs();
  EXPECT_EQ(runs[0].Font().Name, "Arial");
  EXPECT_EQ(runs[0].Font().Size, 24);
  EXPECT_EQ(runs[0].Font().Color, PaletteColour(0x008000));
  EXPECT_EQ(runs[1].Font().Name, "Verdana");
  // The relative size 18 against the old base 12 is one and a half times; against the new base 24
  // that gives 36.
  EXPECT_EQ(runs[1].Font().Size, 36);
  EXPECT_EQ(runs[1].Font().Color, PaletteColour(clWhite));
  // The fixed run takes the new fixed face.
  EXPECT_EQ(runs[2].Font().Name, "Lucida Console");
  // The link run takes the colour passed as the fifth argument of SetDefaults.
  EXPECT_EQ(runs[3].Font().Color, PaletteColour(0x800080));
  EXPECT_EQ(s->BaseFont().Color, PaletteColour(0x008000));
  Layout();
  Paint();
  // The white colour that was set explicitly must still reach the canvas when painted.
  const V colours = Logged("SetTextColor");
  EXPECT_NE(std::find(colours.begin(), colours.end(), "SetTextColor " + ColourText(PaletteColour(clWhite))),
            colours.end());
}

// 3000 sections with 4 runs each use only three distinct fonts (run 3 reuses fonts[0]). The
// platform must end up holding three live fonts, create no more than ten, and free them all when
// the sections are cleared.
TEST_F(TextSectionTest, ThousandsOfRunsShareAHandfulOfFontsFreedWithTheDocument) {
  TMyFont fonts[3] = {Font(), Font(18), Font()};
  fonts[2].Style.Italic = true;
  // Counting from here leaves out fonts created before the loop.
  const int before = platform.fonts.Created();
  for (int i = 0; i < 3000; ++i) {
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, fonts[0], HorzAlign::Left);
    for (int run = 0; run < 4; ++run) {
      section->SetCurrentFont(fonts[run % 3]);
      section->AppendText("cell " + std::to_string(run) + " ");
    }
    document.AppendSection(std::move(section));
  }
  Layout();
  Paint();
  EXPECT_EQ(platform.fonts.Live(), 3);
  EXPECT_LE(platform.fonts.Created() - before, 10);
  document.ClearSections();
  EXPECT_EQ(platform.fonts.Live(), 0);
}

}  // namespace
}  // namespace velk::htmlview::testing
