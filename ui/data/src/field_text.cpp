#include "field_text.h"

#include <cstdlib>

#include "velk/number_text.h"

namespace velk::ui::detail {

std::string DisplayText(db::FieldType type, std::string stored) {
  switch (type) {
    case db::FieldType::Number: {
      const char decimal = RegionalSeparators().decimal;
      for (char& c : stored)
        if (c == '.') c = decimal;
      return stored;
    }
    case db::FieldType::Money:
      // "#,##0.00"; a value that is no number (an infinity written by
      // another program) shows empty.
      return FormatDecimal(std::strtod(stored.c_str(), nullptr), 2, RegionalSeparators());
    default:
      return stored;
  }
}

}  // namespace velk::ui::detail
