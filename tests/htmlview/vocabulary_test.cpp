/*
 * Checks the fixed lookup tables: tags and attributes with their symbol lookups, the tags that
 * collect attributes, font size and Roman numeral arrays, and colour parsing. The tests compare
 * fixed indices, so reordering any table breaks them even if lookups still work.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "velk/htmlview/colour.h"
#include "velk/htmlview/vocabulary.h"

namespace {

using namespace velk::htmlview;

// Only entries before index 48 have an end symbol; start symbols and end symbols must each be
// unique, or the set insertion names the duplicate tag.
TEST(Vocabulary, TagsInTableOrderWithEndFormsForTheFirst48) {
  const auto& tags = TagTable();
  EXPECT_EQ(tags[0].name, "HTML");
  EXPECT_EQ(tags[6].name, "H");
  EXPECT_EQ(tags[47].name, "TR");
  EXPECT_EQ(tags[48].name, "LI");
  EXPECT_EQ(tags[63].name, "META");
  std::set<Symbol> starts, ends;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(tags[i].end.has_value(), i < 48) << tags[i].name;
    EXPECT_TRUE(starts.insert(tags[i].start).second) << tags[i].name;
    if (tags[i].end) {
      EXPECT_TRUE(ends.insert(*tags[i].end).second) << tags[i].name;
    }
    EXPECT_EQ(FindTag(tags[i].name), &tags[i]);
  }
  // Lookup is case-sensitive against the upper-case names, and headings share the one entry H, so
  // "H1" has no entry.
  EXPECT_EQ(FindTag("h"), nullptr);  // names are looked up in upper case
  EXPECT_EQ(FindTag("H1"), nullptr);
}

TEST(Vocabulary, AttributesInTableOrderWithValueTwiceAndNamesSharedWithTags) {
  const auto& attributes = AttributeTable();
  EXPECT_EQ(attributes[0].name, "HREF");
  EXPECT_EQ(attributes[17].name, "VALUE");
  EXPECT_EQ(attributes[29].name, "VALUE");
  // VALUE is listed twice with one symbol, so the loop expects 57 distinct symbols rather than one
  // per entry.
  EXPECT_EQ(attributes[17].symbol, attributes[29].symbol);
  EXPECT_EQ(attributes[55].name, "HTTP-EQUIV");
  EXPECT_EQ(attributes[57].name, "ENCTYPE");
  EXPECT_EQ(FindAttributeSymbol("SELECTED"), SelectedSy);
  EXPECT_EQ(FindAttributeSymbol("WRAP"), WrapSy);
  std::set<Symbol> distinct;
  for (const AttributeEntry& a : attributes) {
    distinct.insert(a.symbol);
    EXPECT_EQ(FindAttributeSymbol(a.name), a.symbol);
  }
  EXPECT_EQ(distinct.size(), 57u);
  // Any name not in the table maps to OtherAttributeSy rather than failing.
  EXPECT_EQ(FindAttributeSymbol("BOGUS"), OtherAttributeSy);
}

TEST(Vocabulary, AttributeCollectingTags) {
  std::set<std::string> collecting;
  for (const TagEntry& t : TagTable())
    if (IsAttributeCollecting(t.start)) collecting.insert(std::string(t.name));
  EXPECT_EQ(collecting, (std::set<std::string>{"BODY", "P", "BR", "H", "HR", "BASE", "OL", "UL", "IMG", "A",
                                               "TABLE", "TD", "TR", "TH", "CAPTION", "INPUT", "FORM", "TEXTAREA",
                                               "SELECT", "OPTION", "FONT", "BASEFONT", "MAP", "AREA", "FRAMESET",
                                               "FRAME", "SCRIPT", "DIV", "BGSOUND", "WRAP", "META"}));
  // End symbols never collect attributes.
  EXPECT_FALSE(IsAttributeCollecting(TableEndSy));
}

TEST(Vocabulary, FontSizesAndRomanNumerals) {
  EXPECT_EQ(kFontSizes, (std::array<int, 7>{8, 10, 12, 14, 18, 24, 36}));
  EXPECT_EQ(kPreFontSizes, (std::array<int, 7>{7, 8, 10, 12, 15, 20, 30}));
  // Index i holds the numeral for i + 1, so index 3 is four.
  EXPECT_EQ(kLowRoman[0], "i");
  EXPECT_EQ(kLowRoman[3], "iv");
  EXPECT_EQ(kLowRoman[8], "ix");
  EXPECT_EQ(kLowRoman[13], "xiv");
  EXPECT_EQ(kLowRoman[18], "xix");
  EXPECT_EQ(kHighRoman[17], "XVIII");
  EXPECT_EQ(kHighRoman[19], "XX");
}

TEST(Colour, NamesAndHexadecimalAsWindowsColours) {
  struct Case {
    const char* name;
    TColor colour;
  } names[] = {{"black", 0x000000}, {"maroon", 0x000080}, {"green", 0x008000}, {"olive", 0x008080},
               {"navy", 0x800000},  {"purple", 0x800080}, {"teal", 0x808000},  {"gray", 0x808080},
               {"silver", 0xC0C0C0}, {"red", 0x0000FF},   {"lime", 0x00FF00},  {"yellow", 0x00FFFF},
               {"blue", 0xFF0000},  {"fuchsia", 0xFF00FF}, {"aqua", 0xFFFF00}, {"White", 0xFFFFFF}};
  ASSERT_EQ(ColourNameTable().size(), 16u);
  for (const Case& c : names) EXPECT_EQ(ColorFromText(c.name), c.colour) << c.name;

  // Hex is read as RRGGBB and returned with red in the low byte: 123456 gives 0x563412.
  EXPECT_EQ(ColorFromText("#123456"), 0x563412u);
  EXPECT_EQ(ColorFromText("123456"), 0x563412u);
  // Short text pads on the left: fff is 0x000FFF, so green 0F and blue FF give 0xFF0F00.
  EXPECT_EQ(ColorFromText("#fff"), 0xFF0F00u);  // 0x000FFF read as RRGGBB
  EXPECT_EQ(ColorFromText("#00123456"), 0x563412u);
  // Extra leading zeros pass, but a value above 0xFFFFFF, a blank or a non-hex digit gives no
  // colour.
  for (const char* text : {"", "#", "zz", "#12345g", "#1234567", "#FFFFFFFF", " red", "#12 34"})
    EXPECT_FALSE(ColorFromText(text).has_value()) << text;
}

}  // namespace
