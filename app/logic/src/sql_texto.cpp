#include "velk/app/sql_texto.h"

#include <cmath>
#include <cstdio>

namespace velk::app {

std::string FormataNumeroSQL(double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  // snprintf follows the C library's locale; the SQL text wants a point.
  for (char& c : s)
    if (c == ',') c = '.';
  if (s == "-0.000") s = "0.000";  // a value that rounds to zero has no sign
  return s;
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
