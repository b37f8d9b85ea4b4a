#pragma once
// Numbers written with a thousands separator and a fixed number of decimals,
// as the patterns "###,##0.00" (the forms) and "#,###,##0.00" (the order
// sheet) write them: at least one digit before the decimal separator,
// groups of three, rounded to the decimals shown.
#include <string>

namespace velk::app {

struct Separadores {
  char decimal = ',';
  char milhar = '.';
};

std::string FormataNumero(double valor, int casas, Separadores separadores);

}  // namespace velk::app
