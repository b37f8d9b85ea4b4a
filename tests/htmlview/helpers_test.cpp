/*
 * Checks the viewer's small helpers: turning URLs into DOS paths, the alignment word readers,
 * blank trimming and integer reading, face-name comparison, point tests on regions, and the
 * drawing helpers. The drawing tests run on a FakeCanvas, which records each call as a line of
 * text and gives each character a fixed width and height set by the font size. Because of that,
 * expected coordinates and wrap points can be worked out by hand, and the log can be compared line
 * by line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/draw_helpers.h"
#include "velk/htmlview/face_name.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/section_list.h"

namespace {

using namespace velk::htmlview;
using V = std::vector<std::string>;

TEST(Helpers, UrlToDosPathDecodesOnceAndTurnsUrlsIntoPaths) {
  struct Case {
    const char* url;
    const char* path;
  } cases[] = {
      {"file:///C|/Dir/A%20B.htm", "c:\\dir\\a b.htm"},
      {"file://C|/x.htm", "c:\\x.htm"},
      {"a%2541", "a%41"},            // the decoded '%' starts nothing
      {"a%25%41", "a%A"},            // decoding goes on after it
      {"%41x", "%41x"},              // '%' first stops decoding
      {"a%4", "a%4"},                // too short
      {"a%zz%41", "a%zz%41"},        // a bad escape stops decoding
      {"a%00b%41", "a%00bA"},        // %00 stays as written
      {"C:\\Dir\\Page.HTM", "C:\\Dir\\Page.HTM"},  // no '/': as it is
      {"Dir/Sub/Page.HTM", "dir\\sub\\page.htm"},
      {"", ""},
  };
  // Lowercasing and turning '/' into '\' show up only in inputs that contain a '/', as the last
  // two non-empty cases, which differ in just that, show.
  for (const Case& c : cases) EXPECT_EQ(UrlToDosPath(c.url), c.path) << c.url;
  // A leading '/' joins the path onto the base; without one, the relative path comes back alone
  // with its slashes turned.
  EXPECT_EQ(ExpandRelativePath("c:\\base", "/docs/a.htm"), "c:\\base\\docs\\a.htm");
  EXPECT_EQ(ExpandRelativePath("c:\\base", "docs/a.htm"), "docs\\a.htm");
}

// Each reader takes only its own words, in any case; anything else reads as
// nothing so the caller keeps its value.
TEST(Helpers, AlignmentReadersTakeTheirOwnWords) {
  using H = std::optional<HorzAlign>;
  using Vt = std::optional<VertAlign>;
  using I = std::optional<ImageAlign>;
  // Each row gives the three readers' answers for one word, and an empty optional means that
  // reader does not take the word; for example "baseline" reads as VertAlign::Top and "absmiddle"
  // only as an image alignment.
  const struct {
    const char* text;
    H horz;
    Vt vert;
    I image;
  } cases[] = {
      {"left", HorzAlign::Left, {}, ImageAlign::Left},
      {"CENTER", HorzAlign::Center, {}, {}},
      {"Right", HorzAlign::Right, {}, ImageAlign::Right},
      {"top", {}, VertAlign::Top, ImageAlign::Top},
      {"baseline", {}, VertAlign::Top, {}},
      {"Middle", {}, VertAlign::Middle, ImageAlign::Middle},
      {"absmiddle", {}, {}, ImageAlign::Middle},
      {"bottom", {}, VertAlign::Bottom, {}},  // an image's default, not read
      {"centre", {}, {}, {}},
      {" left", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HorzAlignOf(c.text), c.horz) << c.text;
    EXPECT_EQ(VertAlignOf(c.text), c.vert) << c.text;
    EXPECT_EQ(ImageAlignOf(c.text), c.image) << c.text;
  }
}

TEST(Helpers, TrimBlanksAndNumbers) {
  // Control characters such as \x01 are trimmed along with spaces, tabs and line ends.
  EXPECT_EQ(TrimBlanks(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"42", 42},   {"+2", 2},   {"-17", -17}, {"007", 7},         {"", 0},
               {"+", 0},     {"1a", 0},   {" 1", 0},    {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1},        {"2147483648", 0}, {"99999999999999999999", 0}};
  // Only an optional sign followed by digits that fit a 32-bit int gives a value, and anything
  // else gives 0; the minimum is written -2147483647 - 1 because the literal 2147483648 does not
  // fit an int.
  for (const Case& c : cases) EXPECT_EQ(IntOrZero(c.text), c.value) << c.text;
  for (const auto& [text, trimmed] : std::vector<std::pair<std::string, std::string>>{
           {"Verdana", "Verdana"}, {" a", "a"}, {"a\r\n", "a"}, {" \ta b\x01", "a b"}, {"  ", ""}, {"", ""}}) {
    // A copy is trimmed so the original text is still there for the failure message.
    std::string inPlace = text;
    TrimBlanksInPlace(inPlace);
    EXPECT_EQ(inPlace, trimmed) << text;
  }
}

// Face names compare by identity but order by text, whichever was kept first.
TEST(FaceName, EqualByTextOrderedByText) {
  const FaceName later("Zz face kept first"), earlier(std::string("Aa face kept second"));
  // A view of the first 18 characters equals the name built from a C string, so equality does not
  // depend on how the text arrived.
  EXPECT_EQ(FaceName(std::string_view("Zz face kept first xyz").substr(0, 18)), later);
  EXPECT_NE(later, earlier);
  EXPECT_LT(earlier, later);
  EXPECT_GT(later, earlier);
  EXPECT_EQ(later.Text(), "Zz face kept first");
  // The empty string and a default FaceName are equal, and sort before any non-empty name.
  EXPECT_EQ(FaceName(""), FaceName());
  EXPECT_TRUE(FaceName().empty());
  EXPECT_EQ(FaceName().Text(), "");
  EXPECT_LT(FaceName(), earlier);
  // A copy is the same name.
  FontDesc a, b;
  a.Name = "Verdana";
  b.Name = std::string("Verd") + "ana";
  // FontDesc names built in different ways still compare equal, but a change of case makes them
  // differ.
  EXPECT_EQ(a, b);
  b.Name = "verdana";
  EXPECT_NE(a, b);
}

// Lines keeps the log entries that start with a prefix; rfind(prefix, 0) == 0 tests for a match at
// position 0 only.
class DrawingTest : public ::testing::Test {
 protected:
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  FakeCanvas canvas;

  V Lines(const std::string& prefix) const {
    V out;
    for (const std::string& line : canvas.Log())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(DrawingTest, Draw3DFrameTakesSilverOnWhiteAndTheEdgesInOrder) {
  document.SetBackground(0x02FFFFFF);
  Draw3DFrame(document, canvas, {10, 20, 50, 60}, true);
  // Raised: the first pen draws the left and top edges starting from the bottom-left corner, then
  // the second pen draws the right and bottom edges back to the start.
  EXPECT_EQ(canvas.Log(), (V{"SetPen 0xC0C0C0 1", "MoveTo 10 60", "LineTo 10 20", "LineTo 50 20",
                             "SetPen 0x80000010 1", "LineTo 50 60", "LineTo 10 60"}));
  canvas.ClearLog();
  // Sunken swaps only the order of the two pens.
  Draw3DFrame(document, canvas, {10, 20, 50, 60}, false);  // sunken: dark first
  EXPECT_EQ(Lines("SetPen"), (V{"SetPen 0x80000010 1", "SetPen 0xC0C0C0 1"}));

  struct Case {
    TColor background;
    TColor windowColour;
    const char* light;
  } cases[] = {{clWindow, clWhite, "SetPen 0xC0C0C0 1"},
               {clWindow, clSilver, "SetPen 0x80000014 1"},
               {0x00FFFF, clWhite, "SetPen 0x80000014 1"},
               {clBtnFace, clWhite, "SetPen 0x80000014 1"}};
  // Silver is the light edge only in the first row, where the background is clWindow and the
  // fake's system colour 5 is white; any other background or window colour gives the other pen.
  for (const Case& c : cases) {
    canvas.SetSystemColour(5, c.windowColour);
    document.SetBackground(c.background);
    canvas.ClearLog();
    Draw3DFrame(document, canvas, {0, 0, 5, 5}, true);
    EXPECT_EQ(Lines("SetPen").front(), c.light) << std::hex << c.background;
  }
}

TEST_F(DrawingTest, DrawWrappedTextBreaksAtBlanksAndStopsAtTheBottom) {
  canvas.SetFont({"Arial", 12});  // 7 px a character, 16 high
  canvas.ClearLog();
  // At 7 pixels a character, a width of 70 fits ten: "one two" fits, "one two three" would need
  // 13, and "three four" is exactly 70; the double blank does not reach the output, and the lines
  // sit 16 apart.
  DrawWrappedText(canvas, {0, 0, 70, 40}, "one two  three four");
  EXPECT_EQ(Lines("ExtTextOut"), (V{"ExtTextOut 0 0 clipped 0 0 70 40 \"one two\"",
                                    "ExtTextOut 0 16 clipped 0 0 70 40 \"three four\""}));
  canvas.ClearLog();
  DrawWrappedText(canvas, {0, 0, 70, 40}, "a b c d e f g h i j k l m n o p q r s t");
  // The second line ends at 32, inside the height of 40, but a third would end at 48.
  EXPECT_EQ(Lines("ExtTextOut").size(), 2u);  // a third line would pass the bottom
  // A word wider than the rectangle goes alone on a clipped line, and the
  // drawing ends.
  canvas.ClearLog();
  DrawWrappedText(canvas, {5, 5, 30, 100}, "incomprehensibilities ok");
  EXPECT_EQ(Lines("ExtTextOut"), (V{"ExtTextOut 5 5 clipped 5 5 30 100 \"incomprehensibilities\"",
                                    "ExtTextOut 5 21 clipped 5 5 30 100 \"ok\""}));
}

TEST_F(DrawingTest, FakeMeasurerMetricsAndExtentCount) {
  struct Case {
    FontDesc font;
    int charWidth, height, descent, overhang;
  } cases[] = {{{"Times New Roman", 12}, 7, 16, 3, 0},
               {{"Times New Roman", 24}, 14, 32, 6, 0},
               {{"Courier New", 10, true}, 7, 13, 3, 0},
               {{"Arial", 8, false, true}, 5, 11, 2, 2}};
  // The fake's numbers scale with the size: 12 points gives 7 wide, 16 high and a descent of 3, 24
  // points doubles each, and the italic Arial 8 adds an overhang of 2.
  for (const Case& c : cases) {
    canvas.SetFont(c.font);
    const FontMetrics m = canvas.GetMetrics();
    EXPECT_EQ(canvas.TextExtent("abcd"), (Size{4 * c.charWidth, c.height})) << c.font.Size;
    EXPECT_EQ(m.Height, c.height);
    EXPECT_EQ(m.Descent, c.descent);
    EXPECT_EQ(m.Ascent, c.height - c.descent);
    EXPECT_EQ(m.Overhang, c.overhang);
  }
  // Only the four TextExtent calls count; GetMetrics does not. Arial 8 is still selected, so 2 of
  // "abcdef" is 10, and a count of 9 on "abc" stops at 3 characters, giving 15; each call adds
  // one.
  EXPECT_EQ(canvas.ExtentCalls(), 4);
  EXPECT_EQ(TextExtentWidth(canvas, "abcdef", 2), 10);
  EXPECT_EQ(TextExtentWidth(canvas, "abc", 9), 15);
  EXPECT_EQ(canvas.ExtentCalls(), 6);
  // Face names reach a font cut to 31 characters.
  canvas.SetFont({std::string(40, 'F'), 12});
  EXPECT_EQ(canvas.Font().Name, std::string(31, 'F'));
}

TEST(Region, ContainsByShape) {
  const Region rect = Region::FromRect({10, 10, 20, 20});
  EXPECT_TRUE(rect.Contains(10, 10));
  EXPECT_TRUE(rect.Contains(19, 19));
  // Right and bottom edges lie outside the region, so 20 is excluded even though 10 is included.
  EXPECT_FALSE(rect.Contains(20, 15));
  const Region circle = Region::FromEllipse({0, 0, 21, 21});  // centre 10.5, radius 10.5
  EXPECT_TRUE(circle.Contains(10, 10));
  EXPECT_TRUE(circle.Contains(0, 10));
  EXPECT_FALSE(circle.Contains(1, 1));
  EXPECT_FALSE(circle.Contains(21, 10));
  // A triangle, and a self-crossing star whose centre counts (winding fill).
  const Region triangle = Region::FromPolygon({{0, 0}, {20, 0}, {0, 20}});
  EXPECT_TRUE(triangle.Contains(2, 2));
  EXPECT_FALSE(triangle.Contains(15, 15));
  const Region star = Region::FromPolygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}});
  EXPECT_TRUE(star.Contains(10, 10));
  EXPECT_FALSE(star.Contains(1, 1));
  // Bounds come from the vertex extremes, 0 to 20 on each axis, even though a point on the far
  // edge would not be contained.
  EXPECT_EQ(star.Bounds(), (Rect{0, 0, 20, 20}));
}

}  // namespace
