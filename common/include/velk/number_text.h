#pragma once
// Numbers as the programs write them: one routine for every number pattern
// ("###,##0.00" in the forms, "#,###,##0.00" on the order sheet, "####0.000"
// in the SQL texts), and the user's regional separators.
#include <string>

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

// The separators of the user's regional settings (Windows: the user's
// locale; elsewhere the defaults above).
NumberSeparators RegionalSeparators();

}  // namespace velk
