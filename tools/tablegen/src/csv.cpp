#include "csv.h"

namespace velk::tablegen {

// The reader walks the text once, in three states:
//   FieldStart --'"'--> Quoted --'"' then not '"'--> AfterQuote
//   FieldStart --other--> Unquoted
//   Unquoted / AfterQuote --','--> FieldStart,  --line end--> record ends
// A '"' inside an unquoted field, or anything but ',' or a line end after a
// closing quote, is an error; so is a quoted field still open at the end.
std::vector<CsvRecord> ParseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRecord> out;
  std::size_t line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // Empty lines carry no record.
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
      i += text[i] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    CsvRecord rec;
    rec.line = line;
    bool recordDone = false;
    while (!recordDone) {
      std::string field;
      if (i < n && text[i] == '"') {
        const std::size_t openLine = line;
        ++i;
        while (true) {
          if (i >= n) throw CsvError(openLine, "quoted field without closing double quote");
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (c == '\n') ++line;
          field += c;
          ++i;
        }
        if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
          throw CsvError(line, "unexpected character after a closing double quote");
      } else {
        while (i < n && text[i] != ',' && text[i] != '\n' &&
               !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
          if (text[i] == '"') throw CsvError(line, "double quote inside an unquoted field");
          field += text[i];
          ++i;
        }
      }
      rec.fields.push_back(std::move(field));
      if (i >= n) {
        recordDone = true;
      } else if (text[i] == ',') {
        ++i;
      } else {  // line end
        i += text[i] == '\r' ? 2 : 1;
        ++line;
        recordDone = true;
      }
    }
    if (!out.empty() && rec.fields.size() != out.front().fields.size())
      throw CsvError(rec.line, "record has " + std::to_string(rec.fields.size()) + " fields, the header has " +
                                   std::to_string(out.front().fields.size()));
    out.push_back(std::move(rec));
  }
  return out;
}

}  // namespace velk::tablegen
