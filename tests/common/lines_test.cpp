// The one line-break rule: CR LF, LF and CR end a line; a final break ends
// the last line.
#include "velk/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Lines, SplitAtEveryKindOfLineBreak) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\r\n", {""}},
      {"a\r\r\nb", {"a", "", "b"}},  // a lone CR, then CR LF
      {"a\n\r", {"a", ""}},          // LF CR is two breaks
  };
  for (const auto& c : cases) EXPECT_EQ(velk::SplitLines(c.text), c.lines) << c.text;
}

TEST(Lines, EveryBreakBecomesCrLfAndNothingElseChanges) {
  const struct {
    const char* text;
    const char* crlf;
  } cases[] = {
      {"", ""},          {"a", "a"},           {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
      {"a\n", "a\r\n"},  {"\n\n", "\r\n\r\n"}, {" a \t", " a \t"},
  };
  for (const auto& c : cases) EXPECT_EQ(velk::CrLfLines(c.text), c.crlf) << c.text;
}

}  // namespace
