#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace velk::db {

// Every failure of the data layer. The message names the operation, the
// table (or the SQL text of a query) and the cause, e.g.
//   Post "Estoque.db": field "Nome" holds 25 characters, at most 20 allowed
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string_view operation, std::string_view table, std::string_view cause);

}  // namespace velk::db
