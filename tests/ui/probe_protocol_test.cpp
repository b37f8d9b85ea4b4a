/*
 * Round-trips rows of tab-separated fields through the probe protocol's escaping. It checks that
 * tabs, line breaks and backslashes inside a field survive, and that empty fields and empty rows
 * are kept.
 */
#include <gtest/gtest.h>

#include "velk/probe/protocol.h"

using namespace velk::probe;

namespace {

TEST(ProbeProtocol, FieldsAndRowsSurviveEveryDelimiterInTheirText) {
  const Rows rows = {
      {"OK"},
      {"Aviso", "linha 1\r\nlinha 2", "tab\there", "C:\\dados\\", ""},
      {"Eletr\xF4nica", "\\t is not a tab", "\\"},
      {""},
  };
  EXPECT_EQ(DecodeRows(EncodeRows(rows)), rows);
  EXPECT_EQ(EncodeRow({"a\tb", "c"}), "a\\tb\tc");
  EXPECT_TRUE(DecodeRows("").empty());
  // Unknown escapes keep their character; a final lone backslash stays.
  EXPECT_EQ(UnescapeField("\\q\\"), "q\\");
  EXPECT_EQ(ServerTitle(1234), "VelkProbe:1234");
}

}  // namespace
