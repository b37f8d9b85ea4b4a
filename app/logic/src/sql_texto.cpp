#include "velk/app/sql_texto.h"

#include <cmath>
#include <limits>

#include "velk/number_text.h"

namespace velk::app {

std::string FormataNumeroSQL(double value) {
  // The SQL has no infinity (a table edited elsewhere may hold one, and a
  // huge value times a percentage may overflow): the largest finite number
  // of the same sign stands for it, and compares the same way with every
  // stored value but the infinities themselves.
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  if (std::isnan(value)) value = 0;  // as a stored NaN reads (SQLite keeps it as NULL)
  return FormatDecimal(value, 3, {'.', '\0'});
}

std::string TextoSQL(std::string_view value) {
  std::string s = "\"";
  for (char c : value) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

std::string SemBrancos(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace velk::app
