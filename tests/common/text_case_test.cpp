// Letter case: the ASCII rule and the Windows-1252 rule, byte by byte, and
// the case-blind comparisons built on them.
#include "velk/text_case.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(TextCase, EachByteUnderBothRules) {
  const struct {
    unsigned char byte, upperAscii, lowerAscii, upper1252, lower1252;
  } cases[] = {
      {'a', 'A', 'a', 'A', 'a'},       {'z', 'Z', 'z', 'Z', 'z'},       {'A', 'A', 'a', 'A', 'a'},
      {'Z', 'Z', 'z', 'Z', 'z'},       {'@', '@', '@', '@', '@'},       {'[', '[', '[', '[', '['},
      {'`', '`', '`', '`', '`'},       {'{', '{', '{', '{', '{'},       {'5', '5', '5', '5', '5'},
      {0xE7, 0xE7, 0xE7, 0xC7, 0xE7},  // ç Ç
      {0xC7, 0xC7, 0xC7, 0xC7, 0xE7},
      {0xE0, 0xE0, 0xE0, 0xC0, 0xE0},  // à À, the ends of the Latin-1 range
      {0xFE, 0xFE, 0xFE, 0xDE, 0xFE},  // þ Þ
      {0xDE, 0xDE, 0xDE, 0xDE, 0xFE},
      {0xF7, 0xF7, 0xF7, 0xF7, 0xF7},  // ÷ and × are signs, not letters
      {0xD7, 0xD7, 0xD7, 0xD7, 0xD7},
      {0xDF, 0xDF, 0xDF, 0xDF, 0xDF},  // ß has no capital in Windows-1252
      {0xB5, 0xB5, 0xB5, 0xB5, 0xB5},  // µ neither
      {0xAA, 0xAA, 0xAA, 0xAA, 0xAA},  // ª
      {0xFF, 0xFF, 0xFF, 0x9F, 0xFF},  // ÿ Ÿ
      {0x9F, 0x9F, 0x9F, 0x9F, 0xFF},
      {0x9A, 0x9A, 0x9A, 0x8A, 0x9A},  // š Š
      {0x8A, 0x8A, 0x8A, 0x8A, 0x9A},
      {0x9C, 0x9C, 0x9C, 0x8C, 0x9C},  // œ Œ
      {0x8C, 0x8C, 0x8C, 0x8C, 0x9C},
      {0x9E, 0x9E, 0x9E, 0x8E, 0x9E},  // ž Ž
      {0x8E, 0x8E, 0x8E, 0x8E, 0x9E},
      {0x80, 0x80, 0x80, 0x80, 0x80},  // €
      {0x00, 0x00, 0x00, 0x00, 0x00},
  };
  for (const auto& c : cases) {
    const char b = static_cast<char>(c.byte);
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
    EXPECT_EQ(static_cast<unsigned char>(velk::UpperAscii(b)), c.upperAscii);
    EXPECT_EQ(static_cast<unsigned char>(velk::LowerAscii(b)), c.lowerAscii);
    EXPECT_EQ(velk::UpperCp1252(c.byte), c.upper1252);
    EXPECT_EQ(velk::LowerCp1252(c.byte), c.lower1252);
  }
}

TEST(TextCase, EveryWindows1252PairRoundTrips) {
  // A byte the upper rule changes comes back under the lower rule, and the
  // other way round: no letter loses its partner.
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    if (velk::UpperCp1252(c) != c) {
      EXPECT_EQ(velk::LowerCp1252(velk::UpperCp1252(c)), c) << i;
    }
    if (velk::LowerCp1252(c) != c) {
      EXPECT_EQ(velk::UpperCp1252(velk::LowerCp1252(c)), c) << i;
    }
  }
}

#ifdef _WIN32
// The places that asked Windows to change case (CharUpperBuffA and
// CharLowerBuffA under the users' code page 1252) get the same bytes from
// the one rule.
TEST(TextCase, Windows1252RuleAgreesWithThePlatformOnEveryByte) {
  ASSERT_EQ(GetACP(), 1252u);
  for (int i = 1; i < 256; ++i) {
    char upper[1] = {static_cast<char>(i)}, lower[1] = {static_cast<char>(i)};
    CharUpperBuffA(upper, 1);
    CharLowerBuffA(lower, 1);
    EXPECT_EQ(velk::UpperCp1252(static_cast<unsigned char>(i)), static_cast<unsigned char>(upper[0])) << i;
    EXPECT_EQ(velk::LowerCp1252(static_cast<unsigned char>(i)), static_cast<unsigned char>(lower[0])) << i;
  }
}
#endif

TEST(TextCase, WholeTexts) {
  EXPECT_EQ(velk::UpperAscii("Ação bc547"), "AçãO BC547");
  EXPECT_EQ(velk::LowerAscii("AÇÃO <TD>"), "aÇÃo <td>");
  EXPECT_EQ(velk::UpperCp1252("ação bc547 ÿš"), "AÇÃO BC547 ŸŠ");
  EXPECT_EQ(velk::LowerCp1252("AÇÃO \\DADOS\\ ŸŠ"), "ação \\dados\\ ÿš");
  EXPECT_EQ(velk::UpperCp1252(""), "");
}

TEST(TextCase, CaseBlindComparisons) {
  const struct {
    const char* a;
    const char* b;
    int cp1252;    // CompareNoCase's sign
    bool ascii;    // EqualNoCaseAscii
  } cases[] = {
      {"bc547", "BC547", 0, true},
      {"ação", "AÇÃO", 0, false},  // the accented letters only under Windows-1252
      {"ação", "AçãO", 0, true},
      {"BC54", "bc547", -1, false},  // a start sorts first
      {"b", "A", 1, false},
      {"š", "Š", 0, false},
      {"ß", "SS", 1, false},
      {"÷", "×", 1, false},
      {"", "", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const int r = velk::CompareNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.cp1252);
    EXPECT_EQ(-velk::CompareNoCase(c.b, c.a) > 0, c.cp1252 > 0);
    EXPECT_EQ(velk::EqualNoCase(c.a, c.b), c.cp1252 == 0);
    EXPECT_EQ(velk::EqualNoCaseAscii(c.a, c.b), c.ascii);
  }
}

}  // namespace
