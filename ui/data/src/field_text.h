#pragma once
// How data-aware controls show a value: text as stored, numbers with the
// user's regional decimal and thousands separators.
#include <string>
#include <string_view>

#include "velk/db/types.h"

namespace velk::ui::detail {

// `stored` is the data layer's text of the value (numbers with a point).
std::string DisplayText(db::FieldType type, std::string stored);

}  // namespace velk::ui::detail
