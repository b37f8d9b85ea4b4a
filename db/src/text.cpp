/*
 * Compares, parses and formats field values, and converts paths between Windows-1252 text and
 * UTF-8. CompareKeyText is the key order: CompareNoCase decides first, and raw bytes decide only
 * on a tie. CompareUtf8 converts non-ASCII UTF-8 to Windows-1252 so it sorts the same way.
 * CompareCells chooses numeric, byte or key-text order by field type. Paths always pass through
 * UTF-8 in both directions.
 */
#include "text.h"

#include <charconv>
#include <cmath>

#include "velk/cp1252.h"
#include "velk/text_case.h"

namespace velk::db::detail {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// string_view::compare may return any negative or positive value; this narrows it to -1, 0 or 1 so
// all comparers return the same range.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int CompareKeyText(std::string_view a, std::string_view b) {
  if (int c = CompareNoCase(a, b)) return c;
  // Reached only when CompareNoCase ties; for "ABC" and "abc", 'A' (0x41) is below 'a' (0x61), so
  // "ABC" sorts first.
  return Sign(a.compare(b));  // char_traits<char> compares as unsigned char
}

int CompareUtf8(std::string_view a, std::string_view b, bool tieBreak) {
  // ASCII is the same in both encodings: no conversion needed.
  if (IsAscii(a) && IsAscii(b)) return tieBreak ? CompareKeyText(a, b) : CompareNoCase(a, b);
  // At least one side is non-ASCII, so both are converted and case folding and byte order then
  // follow Windows-1252, not UTF-8 byte sequences.
  const std::string x = Utf8ToCp1252(a);
  const std::string y = Utf8ToCp1252(b);
  return tieBreak ? CompareKeyText(x, y) : CompareNoCase(x, y);
}

int CompareCells(const Cell& a, const Cell& b, FieldType type) {
  if (IsNumeric(type)) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  // Blobs use plain byte order, with letter case significant.
  if (type == FieldType::Blob) return Sign(std::string_view(a.bytes).compare(b.bytes));
  return CompareKeyText(a.bytes, b.bytes);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // from_chars does not accept a leading '+', so it is dropped here; a leading '-' is still read
  // by from_chars.
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end-pointer test rejects trailing characters such as "1.5x"; isfinite rejects "inf" and
  // "nan", which from_chars would otherwise accept.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  text = Trim(text);
  // The sign is dropped before the empty check, so "+" alone gives none; an out-of-range value
  // such as "3000000000" fails in from_chars and also gives none.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatNumber(double value) {
  char buf[64];
  // With no format argument, to_chars writes the shortest text that reads back to the same double.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string CellToString(const Cell& cell, FieldType type) {
  // Integer fields print as whole digits after truncation, e.g. 2.7 gives "2"; other numeric types
  // keep their fraction.
  if (type == FieldType::Integer) return std::to_string(static_cast<std::int64_t>(cell.number));
  if (IsNumeric(type)) return FormatNumber(cell.number);
  return cell.bytes;
}

std::filesystem::path ToPath(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  // Building from std::u8string makes the path read the bytes as UTF-8 rather than the platform's
  // narrow encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

std::string PathToText(const std::filesystem::path& path) { return Utf8ToCp1252(PathToUtf8(path)); }

}  // namespace velk::db::detail
