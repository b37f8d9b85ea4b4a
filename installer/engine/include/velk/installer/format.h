#pragma once
// The installer's one formatter. Messages and their translations are data
// (a translator's strings come from a file), so they never reach printf:
// Format knows only %s (a text), %d (an integer) and %% (a percent sign),
// and checks each placeholder against the kind of its argument.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velk::installer {

class FormatArg {
 public:
  enum class Kind { Text, Integer };

  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                              !std::is_same_v<T, char>>>
  FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}

  Kind GetKind() const { return kind_; }
  const std::string& Text() const { return text_; }
  std::int64_t Integer() const { return integer_; }

 private:
  Kind kind_;
  std::string text_;
  std::int64_t integer_ = 0;
};

// A format that does not match its arguments: an unknown placeholder, a
// placeholder of the wrong kind, too few or too many arguments.
class FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

// The kinds of the placeholders of a format, in order; none when the format
// holds an unknown placeholder or ends in a lone "%".
std::optional<std::vector<FormatArg::Kind>> Placeholders(std::string_view format);

}  // namespace velk::installer
