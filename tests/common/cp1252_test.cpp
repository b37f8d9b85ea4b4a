#include "velk/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, LiteralsAreWindows1252Bytes) {
  // Sources are UTF-8; the programs' text is 8-bit Windows-1252.
  const std::string s = "Eletrônica";
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(s[5]), 0xF4);
  EXPECT_EQ(std::string("ç€"), std::string("\xE7\x80"));
}

TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  const std::string utf8 = velk::Cp1252ToUtf8(all);
  EXPECT_EQ(velk::Utf8ToCp1252(utf8), all);
  EXPECT_EQ(velk::Cp1252ToUtf8("\xF4\x80"), "\xC3\xB4\xE2\x82\xAC");
}

TEST(Cp1252, MalformedOrForeignUtf8BecomesQuestionMark) {
  const struct { std::string in, out; } cases[] = {
      {"\xC3", "?"},                 // truncated sequence
      {"a\xE2\x82", "a??"},          // truncated three-byte sequence
      {"\xFF", "?"},                 // invalid lead byte
      {"\xE4\xB8\xAD", "?"},         // a code point without a 1252 byte
      {"\xC3\xA7x", "\xE7x"},
      {"ab\xC3\xA7" "cd\xE2\x82\xAC", "ab\xE7" "cd\x80"},  // ASCII runs around two letters
      {"", ""},
  };
  // Converted into one reused string (as a scan does), each result replaces
  // the one before, whatever their lengths.
  std::string reused = "a text longer than any of the cases";
  for (const auto& c : cases) {
    EXPECT_EQ(velk::Utf8ToCp1252(c.in), c.out) << c.in;
    velk::Utf8ToCp1252(c.in, reused);
    EXPECT_EQ(reused, c.out) << c.in;
  }
}

}  // namespace
