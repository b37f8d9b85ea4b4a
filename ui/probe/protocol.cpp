#include "velk/probe/protocol.h"

namespace velk::probe {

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
    if (c != '\\' || i + 1 >= field.size()) {
      out += c;
      continue;
    }
    char next = field[++i];
    switch (next) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: out += next; break;
    }
  }
  return out;
}

std::string EncodeRow(const Row& row) {
  std::string out;
  for (size_t i = 0; i < row.size(); ++i) {
    if (i) out += '\t';
    out += EscapeField(row[i]);
  }
  return out;
}

Row DecodeRow(std::string_view text) {
  Row row;
  size_t start = 0;
  while (true) {
    size_t tab = text.find('\t', start);
    row.push_back(UnescapeField(text.substr(start, tab == std::string_view::npos ? tab : tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return row;
}

std::string EncodeRows(const Rows& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += EncodeRow(rows[i]);
  }
  return out;
}

Rows DecodeRows(std::string_view text) {
  Rows rows;
  if (text.empty()) return rows;
  size_t start = 0;
  while (true) {
    size_t newline = text.find('\n', start);
    rows.push_back(DecodeRow(text.substr(start, newline == std::string_view::npos ? newline : newline - start)));
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return rows;
}

}  // namespace velk::probe
