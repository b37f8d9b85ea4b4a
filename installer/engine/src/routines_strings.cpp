/*
 * String helpers for delimited fields, trailing backslashes, file-name cleaning, trimming, strict
 * integer parsing and "%p" template expansion. Delimited fields are numbered from 1, and
 * SplitDelimitedText is built from the count and pick functions, so all three agree on where
 * fields start and end.
 */
#include "velk/installer/routines_strings.h"

#include <cstdint>

namespace velk::installer {

// A trailing delimiter does not open an extra field, so "a;b" and "a;b;" both count 2, ";" counts
// 1 and empty text counts 0.
int CountDelimitedFields(std::string_view text, char delimiter) {
  int count = 0;
  for (char c : text)
    if (c == delimiter) ++count;
  if (!text.empty() && text.back() != delimiter) ++count;
  return count;
}

// An n below 1 is treated as 1. Asking past the last field gives an empty string, the same as an
// empty field. For example, "a;b" with n=3 fails the second search and returns {}.
std::string GetDelimitedField(std::string_view text, int n, char delimiter) {
  if (n < 1) n = 1;
  size_t start = 0;
  for (int skipped = 1; skipped < n; ++skipped) {
    size_t found = text.find(delimiter, start);
    if (found == std::string_view::npos) return {};
    start = found + 1;
  }
  size_t end = text.find(delimiter, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Because the count ignores a trailing delimiter, "a;b;" yields {"a","b"} and not a third empty
// entry.
std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter) {
  std::vector<std::string> fields;
  const int count = CountDelimitedFields(text, delimiter);
  for (int i = 1; i <= count; ++i) fields.push_back(GetDelimitedField(text, i, delimiter));
  return fields;
}

std::string AddTrailingBackslash(std::string_view text) {
  std::string result(text);
  if (!result.empty() && result.back() != '\\') result += '\\';
  return result;
}

std::string RemoveTrailingBackslash(std::string_view text) {
  if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return std::string(text);
}

std::string TextAfterColon(std::string_view text) {
  size_t colon = text.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
}

// '/' becomes '-' and the other listed characters are dropped, so "a/b:c?" gives "a-bc".
std::string StripInvalidFileNameChars(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '/':
        result += '-';
        break;
      case '"': case '*': case ':': case ';': case '<': case '>': case '?': case '\\': case '|':
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string Trim(std::string_view text) {
  // Every byte at or below space, control characters included, is blank. The unsigned cast keeps
  // bytes above 0x7F from counting as blank.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Accepts only an optional sign followed by at least one digit, with no spaces. A lone "+" or "-"
// fails, and value is left untouched on any failure.
bool TryParseInt(std::string_view text, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  std::int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
    // Stopping at INT32_MAX + 1 keeps the 64-bit total from overflowing on long digit runs while
    // still letting "-2147483648" through. The range check below then rejects "+2147483648".
    if (result > static_cast<std::int64_t>(INT32_MAX) + 1) return false;
  }
  if (negative) result = -result;
  if (result > INT32_MAX || result < INT32_MIN) return false;
  value = static_cast<int>(result);
  return true;
}

// For example, templ "run %p %%" with path "C:\x" gives "run C:\x %".
std::string ExpandPercentP(const std::string& templ, const std::string& path) {
  std::string out;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] != '%') {
      out += templ[i];
      continue;
    }
    if (++i == templ.size()) break;  // a final lone "%" is dropped
    const char c = templ[i];
    if (c == 'p' || c == 'P')
      out += path;
    else
      out += c;  // "%%" gives "%", any other character stands for itself
  }
  return out;
}

// Trims before parsing, so " 12 " gives 12, while "12a" or an absent value gives 0.
int CounterValue(const std::optional<std::string>& text) {
  int value = 0;
  if (text && TryParseInt(Trim(*text), value)) return value;
  return 0;
}

}  // namespace velk::installer
