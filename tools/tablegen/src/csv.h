#pragma once
// RFC 4180 reader for the tables' source files: comma separated, fields in
// double quotes may hold commas, line breaks and doubled double quotes.
// Line ends are CRLF or LF; a UTF-8 byte order mark at the start is skipped;
// empty lines are skipped. Every record must have as many fields as the first.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velk::tablegen {

struct CsvRecord {
  std::size_t line = 0;  // 1-based line where the record starts
  std::vector<std::string> fields;
};

class CsvError : public std::runtime_error {
 public:
  CsvError(std::size_t line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

std::vector<CsvRecord> ParseCsv(std::string_view text);

}  // namespace velk::tablegen
