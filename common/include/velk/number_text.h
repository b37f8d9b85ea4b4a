#pragma once
// Numbers as the programs write them: one routine for every number pattern
// ("###,##0.00" in the forms, "#,###,##0.00" on the order sheet, "####0.000"
// in the SQL texts), and the user's regional separators.
#include <string>
#include <string_view>

namespace velk {

struct NumberSeparators {
  char decimal = ',';
  char thousands = '.';  // '\0': digits not grouped
};

// `value` with `decimals` decimals (0 to 15):
// - at least one digit before the decimal separator, groups of three when
//   separators.thousands is set;
// - rounded half away from zero on the decimal value: the number is first
//   taken to the 15 significant digits a double holds reliably, so a tie
//   that arithmetic left a hair off (0.625 * 1.3, 2.675) still rounds up;
//   digits beyond the 15th are kept where the rounding falls past them, so
//   large values (1e62, 1.7e308) are written whole, never cut or changed;
// - a value that rounds to zero has no sign;
// - NaN and the infinities have no decimal form: the result is empty.
std::string FormatDecimal(double value, int decimals, NumberSeparators separators);

// `value` with up to `decimals` decimals (the optional '#' places of a
// pattern such as "##0.###"): FormatDecimal without thousands groups, then
// the trailing zeros of the decimals dropped, and the separator with them
// when none is left ("0.##" of 0.1 is "0,1", of 2 is "2").
std::string FormatOptionalDecimals(double value, int decimals, char decimal);

// Reading a money or decimal text as the user types it or the formatter
// above wrote it ("1.500,00", "12,5", "0,00"), with these separators:
// - blanks around the text are ignored;
// - digits, with grouping separators only between groups of three digits
//   (dropped before the value is read: "1.500,00" is 1500), and at most one
//   decimal separator followed by digits; no sign, no exponent;
// - `value` is the number of the longest prefix that reads as one (0 when
//   none does: "2,5x" gives 2.5), and `complete` tells whether the whole
//   text was read.
struct DecimalReading {
  double value = 0;
  bool complete = false;
};
DecimalReading ReadDecimal(std::string_view text, NumberSeparators separators);

// The separators of the user's regional settings (Windows: the user's
// locale; elsewhere the defaults above).
NumberSeparators RegionalSeparators();

}  // namespace velk
