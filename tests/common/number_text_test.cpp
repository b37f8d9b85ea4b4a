// The one number formatter: the patterns "###,##0.00", "#,###,##0.00" and
// "####0.000", their rounding, and values no table should hold.
#include "velk/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include "velk/test/fuzz_entry.h"

namespace {

using velk::FormatDecimal;

constexpr velk::NumberSeparators kSql{'.', '\0'};  // "####0.000"

double ReadBack(const std::string& text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
  return v;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(NumberText, GroupsThousandsAndRoundsToTheDecimalsShown) {
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0, 2, "0,00"},          {12.5, 2, "12,50"},       {1234.5, 2, "1.234,50"}, {999.999, 2, "1.000,00"},
      {1234567.891, 2, "1.234.567,89"}, {-1234.5, 2, "-1.234,50"}, {-0.001, 2, "0,00"}, {2.6, 0, "3"},
      {123456, 0, "123.456"},  {0.05, 1, "0,1"},         {99.5, 0, "100"},        {-0.0, 2, "0,00"},
      {5e-324, 2, "0,00"},     {1.5, -1, "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value, c.decimals, {}), c.expected) << c.value;
  EXPECT_EQ(FormatDecimal(1234.5, 2, {'.', ','}), "1,234.50");
  EXPECT_EQ(FormatDecimal(1234567.5, 3, kSql), "1234567.500");
  EXPECT_EQ(FormatDecimal(0.1, 20, kSql), "0.100000000000000");  // at most 15 decimals
}

TEST(NumberText, TiesRoundHalfAwayFromZeroOnTheDecimalValue) {
  // Bounds of the equivalence searches, computed as the search computes them:
  // Pd 0.625 at 30 % is 0.8125 and 1.25 at 5 % is 1.3125.
  EXPECT_EQ(FormatDecimal(0.625 * (1 + 0.01 * 30), 3, kSql), "0.813");
  EXPECT_EQ(FormatDecimal(1.25 * (1 + 0.01 * 5), 3, kSql), "1.313");
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0.5, 0, "1"},    {1.5, 0, "2"},       {2.5, 0, "3"},       {-2.5, 0, "-3"},
      // Decimal ties that the nearest double holds a hair below the tie.
      {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {-1.005, 2, "-1.01"}, {0.0005, 3, "0.001"},
      {-0.0005, 3, "-0.001"},
      // A tie that arithmetic left one step below still is a tie...
      {std::nextafter(1.3125, 0.0), 3, "1.313"},
      // ...but a value truly below it is not.
      {1.31249, 3, "1.312"}, {-0.0004, 3, "0.000"}, {0.00049999, 3, "0.000"},
      {999.9995, 3, "1000.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value, c.decimals, kSql), c.expected) << c.value;
}

TEST(NumberText, LargeValuesAreWrittenWholeAndReadBackTheSame) {
  // 1e61 and more used to throw from the framework's copy of the formatter.
  EXPECT_EQ(FormatDecimal(1e61, 2, {}), "10" + Repeat(".000", 20) + ",00");
  EXPECT_EQ(FormatDecimal(1e70, 2, {}), "10" + Repeat(".000", 23) + ",00");
  EXPECT_EQ(FormatDecimal(-1e70, 0, {}), "-10" + Repeat(".000", 23));
  EXPECT_EQ(FormatDecimal(1e62, 3, kSql), "1" + std::string(62, '0') + ".000");
  const double max = std::numeric_limits<double>::max();
  const std::string whole = FormatDecimal(max, 3, kSql);
  EXPECT_EQ(whole, "17976931348623157" + std::string(292, '0') + ".000");
  EXPECT_EQ(ReadBack(whole), max);
  // Past the 15 reliable digits the double's own digits are kept.
  for (double v : {123456789012345678.0, 9007199254740993.0, 4503599627370495.5, 1e15 + 0.25, 3.0e300})
    EXPECT_EQ(ReadBack(FormatDecimal(v, 3, kSql)), v) << v;
}

TEST(NumberText, ValuesThatAreNoNumberGiveAnEmptyText) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(FormatDecimal(v, 2, {}), "") << v;
}

TEST(NumberText, OptionalDecimalsDropTheirTrailingZeros) {
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0.1, 2, "0,1"},     {0.01, 2, "0,01"},  {2, 2, "2"},          {4700 * 0.001, 3, "4,7"},
      {999, 3, "999"},     {1234567, 3, "1234567"}, {0.0005, 3, "0,001"}, {0.0004, 3, "0"},
      {-1.50, 2, "-1,5"},  {100000 * 0.001, 7, "100"}, {0.01, 7, "0,01"},
  };
  for (const auto& c : cases) EXPECT_EQ(velk::FormatOptionalDecimals(c.value, c.decimals, ','), c.expected) << c.value;
}

TEST(NumberText, RegionalSeparatorsAreThoseOfBrazil) {
  // Windows reads them from the user's regional settings, which the test
  // prefix sets to Portuguese (Brazil); elsewhere they are the defaults.
  const velk::NumberSeparators s = velk::RegionalSeparators();
  EXPECT_EQ(s.decimal, ',');
  EXPECT_EQ(s.thousands, '.');
}

}  // namespace

TEST(NumberText, ReadsMoneyAsWrittenAndTheLongestNumberPrefix) {
  const struct {
    const char* text;
    double value;
    bool complete;
  } cases[] = {
      {"12,5", 12.5, true},          {"1.500,00", 1500, true},     {"1.234.567,89", 1234567.89, true},
      {" 0,00 ", 0, true},           {"007", 7, true},             {"12,", 12, true},
      {",5", 0.5, true},             {"1500", 1500, true},         {"1.5,00", 1, false},
      {"1234.567,00", 1234, false},  {"1.50", 1, false},           {"2,5x", 2.5, false},
      {"5 and x", 5, false},         {"abc", 0, false},            {"", 0, false},
      {",", 0, false},               {"-5", 0, false},             {"1,2,3", 1.2, false},
      {"1.500.", 1500, false},       {"1e5", 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velk::test::FuzzInput(c.text), 0);
    const velk::DecimalReading r = velk::ReadDecimal(c.text, {',', '.'});
    EXPECT_DOUBLE_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.complete, c.complete) << '"' << c.text << '"';
  }
  // Other separators; a formatter's text reads back as its value.
  EXPECT_DOUBLE_EQ(velk::ReadDecimal("1,500.25", {'.', ','}).value, 1500.25);
  EXPECT_FALSE(velk::ReadDecimal("1.500", {',', '\0'}).complete);
  for (double v : {0.0, 0.01, 12.5, 999.99, 1500.0, 1234567.89})
    EXPECT_DOUBLE_EQ(velk::ReadDecimal(FormatDecimal(v, 2, {}), {}).value, v) << v;
  EXPECT_FALSE(velk::ReadDecimal(std::string(400, '9'), {}).complete);  // beyond a double
}
