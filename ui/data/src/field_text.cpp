#include "field_text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace velk::ui::detail {
namespace {

char LocaleChar(LCTYPE what, char fallback) {
  char text[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, what, text, sizeof(text)) > 0 && text[0]) return text[0];
  return fallback;
}

// "#,##0.00" with the regional separators.
std::string Money(double value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", value < 0 ? -value : value);
  std::string whole(digits, std::string_view(digits).find('.'));
  std::string out;
  const char thousands = LocaleChar(LOCALE_STHOUSAND, '.');
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += thousands;
    out += whole[i];
  }
  out += LocaleChar(LOCALE_SDECIMAL, ',');
  out += std::string_view(digits).substr(whole.size() + 1);
  if (value < 0 && out.find_first_not_of("0.,") != std::string::npos) out.insert(out.begin(), '-');
  return out;
}

}  // namespace

std::string DisplayText(db::FieldType type, std::string stored) {
  switch (type) {
    case db::FieldType::Number: {
      const char decimal = LocaleChar(LOCALE_SDECIMAL, ',');
      for (char& c : stored)
        if (c == '.') c = decimal;
      return stored;
    }
    case db::FieldType::Money:
      return Money(std::strtod(stored.c_str(), nullptr));
    default:
      return stored;
  }
}

}  // namespace velk::ui::detail
