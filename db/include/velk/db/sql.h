#pragma once
// The one-line local SQL that the programs send to the data layer:
//   select * from NAME.db [where COND {and COND}]
//   COND  = field OP value,  OP = "=" | "<>" | "<" | ">" | "<=" | ">="
//   value = number (point as decimal separator, optional leading minus)
//         | text in double quotes ("" stands for one double quote)
// Keywords, table and field names ignore case. The parser only checks the
// form; the data layer checks names and types against the table.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velk::db::sql {

enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// The operator as written ("=", "<>", ...).
const char* OpText(Op op);

struct Condition {
  std::string field;                        // as written
  Op op = Op::Equal;
  std::variant<double, std::string> value;  // number or text (quotes removed)
};

struct Select {
  std::string table;  // the name before ".db", as written ("transistores")
  std::vector<Condition> where;
};

// A text that is not of the form above. what() quotes the whole text and
// says, in Portuguese, what was expected where; position() is the 0-based
// byte offset.
class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(std::string message, std::size_t position)
      : std::runtime_error(std::move(message)), position_(position) {}
  std::size_t position() const { return position_; }

 private:
  std::size_t position_;
};

Select Parse(std::string_view text);

}  // namespace velk::db::sql
