#pragma once
// Pieces of the local SQL texts the workbench builds.
#include <string>
#include <string_view>

namespace velk::app {

// A number as the SQL texts carry it: pattern "####0.000" (no thousands
// separator, three decimals, velk::FormatDecimal's rounding) with a point
// whatever the regional settings; every digit of a large value is written.
std::string FormataNumeroSQL(double value);

// A text value between double quotes; a double quote inside is doubled so
// the text stays one value.
std::string TextoSQL(std::string_view value);

// Leading and trailing blanks (spaces and control characters) removed.
std::string SemBrancos(std::string_view text);

}  // namespace velk::app
