/*
 * Turns rows of string fields into one text and back. Each field is escaped so that tab, newline,
 * carriage return and backslash cannot clash with the separators. Fields are then joined by tabs
 * into a row, and rows are joined by newlines. Decoding splits on the same separators and
 * unescapes each field.
 */
#include "velk/probe/protocol.h"

namespace velk::probe {

// The probe window's title carries the process id, so process 1234 gives "VelkProbe:1234".
std::string ServerTitle(unsigned long processId) { return "VelkProbe:" + std::to_string(processId); }

std::string EscapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string UnescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    // A backslash at the very end of the field has nothing after it to escape, so it is kept as a
    // plain backslash.
    if (c != '\\' || i + 1 >= field.size()) {
      out += c;
      continue;
    }
    char next = field[++i];
    switch (next) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      // Any other escaped character stands for itself, which is how an escaped backslash decodes
      // back to one backslash.
      default: out += next; break;
    }
  }
  return out;
}

namespace {

// The items encoded one by one and joined by `separator`.
template <class List, class Encode>
std::string Join(const List& items, char separator, Encode encode) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += encode(items[i]);
  }
  return out;
}

// The parts of `text` between separators, each decoded; an empty text is one
// empty part.
template <class Decode>
auto Split(std::string_view text, char separator, Decode decode) {
  std::vector<decltype(decode(text))> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // With no separator left, substr(start, npos) takes the rest of the text, so "a\tb" gives "a"
    // and "b", and "a\t" gives "a" and an empty last part.
    parts.push_back(decode(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string EncodeRow(const Row& row) { return Join(row, '\t', EscapeField); }

Row DecodeRow(std::string_view text) { return Split(text, '\t', UnescapeField); }

std::string EncodeRows(const Rows& rows) { return Join(rows, '\n', EncodeRow); }

Rows DecodeRows(std::string_view text) {
  // An empty text decodes to no rows, rather than the one row holding one empty field that Split
  // would give.
  if (text.empty()) return {};
  return Split(text, '\n', DecodeRow);
}

}  // namespace velk::probe
