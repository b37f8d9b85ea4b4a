#pragma once
// Message texts with their arguments put in place of %s and %d in order.
// The texts are data; they never reach printf.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velk::installer::detail {

inline std::string Arg(std::int64_t n) { return std::to_string(n); }
inline std::string Arg(const std::string& s) { return s; }

inline std::string Message(std::string_view text, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd') && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace velk::installer::detail
