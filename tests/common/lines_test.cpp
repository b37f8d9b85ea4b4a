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

TEST(Lines, JoinedWithCrLfBetweenOrAfterEach) {
  const struct {
    std::vector<std::string> lines;
    const char* between;
    const char* afterEach;
  } cases[] = {
      {{}, "", ""},
      {{"a"}, "a", "a\r\n"},
      {{"a", "b"}, "a\r\nb", "a\r\nb\r\n"},
      {{"", "b"}, "\r\nb", "\r\nb\r\n"},  // empty lines keep their breaks
      {{"a", ""}, "a\r\n", "a\r\n\r\n"},
      {{""}, "", "\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velk::JoinLines(c.lines), c.between) << c.between;
    EXPECT_EQ(velk::JoinLines(c.lines, velk::Breaks::AfterEach), c.afterEach) << c.afterEach;
  }
  // Split again, the joined lines are the lines (a final break ends the last).
  const std::vector<std::string> lines = {"x", "", "y"};
  EXPECT_EQ(velk::SplitLines(velk::JoinLines(lines)), lines);
  EXPECT_EQ(velk::SplitLines(velk::JoinLines(lines, velk::Breaks::AfterEach)), lines);
}

}  // namespace
