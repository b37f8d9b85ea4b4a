/*
 * Small text helpers for the viewer: trimming blanks, strict integer parsing, rounding
 * multiply-divide, and turning a file URL into a backslash path.
 */
#include "velk/htmlview/helpers.h"

#include <cstdint>
#include <limits>

#include "velk/mul_div.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view TrimmedView(std::string_view text) {
  // Every byte up to 32 counts as blank, control characters as well as space.
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedView(text)); }

void TrimBlanksInPlace(std::string& text) {
  const std::string_view kept = TrimmedView(text);
  // Most values have no blanks to trim: then the text is left untouched.
  if (kept.size() == text.size()) return;
  // kept points into text, so its offset is the count of leading blanks.
  const std::size_t first = static_cast<std::size_t>(kept.data() - text.data());
  // The tail is erased first so that first still indexes the kept part.
  text.erase(first + kept.size());
  text.erase(0, first);
}

int MulDivRound(int a, int b, int c) { return velk::MulDiv(a, b, c); }

int IntOrZero(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // Only an optional leading sign followed by digits parses. Any other character, or a sign with
  // no digits, gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // The running value may reach one past int's maximum so that the most negative int still
    // parses. Anything larger gives 0.
    if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  // A positive value one past the maximum is rejected here.
  if (value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

std::string UrlToDosPath(std::string_view url) {
  std::string path(url);
  // Once, left to right: a decoded "%" never starts another escape.
  for (std::size_t from = 0;;) {
    const std::size_t at = path.find('%', from);
    // An escape needs two characters after "%", and a "%" at position 0 is never decoded. The
    // first escape without two hex digits stops all further decoding.
    if (at == std::string::npos || at == 0 || at + 2 >= path.size()) break;
    const int high = HexDigit(path[at + 1]), low = HexDigit(path[at + 2]);
    if (high < 0 || low < 0) break;
    const int code = high * 16 + low;
    if (code == 0) {
      from = at + 3;  // a NUL would end the path early
      continue;
    }
    path.replace(at, 3, 1, static_cast<char>(code));
    // Scanning resumes after the decoded character, so "a%2541" becomes "a%41", not "aA".
    from = at + 1;
  }
  // A path with no slash keeps its case and any "file:" prefix.
  if (path.find('/') == std::string::npos) return path;
  // Once the path has a slash, the whole of it is lower-cased.
  path = LowerAscii(path);
  std::size_t scheme = path.find("file:///");
  if (scheme != std::string::npos)
    path.erase(scheme, 8);
  else if ((scheme = path.find("file://")) != std::string::npos)
    path.erase(scheme, 7);
  for (char& c : path) {
    if (c == '|') c = ':';
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ExpandRelativePath(std::string_view base, std::string_view url) {
  std::string path = UrlToDosPath(url);
  // A path starting with a backslash gets base prepended as is. Other paths are returned
  // unchanged.
  if (!path.empty() && path[0] == '\\') path.insert(0, base);
  return path;
}

}  // namespace velk::htmlview
