#pragma once
// Field types and table definitions of the data layer.
#include <optional>
#include <string>
#include <vector>

namespace velk::db {

enum class FieldType : char {
  Alpha = 'A',    // text of at most the declared number of characters
  Number = 'N',   // 64-bit float
  Money = '$',    // 64-bit float
  Integer = 'I',  // 32-bit signed
  Memo = 'M',     // text of any length (the size is informational)
  Blob = 'B',     // bytes
};

bool IsNumeric(FieldType t);
bool IsText(FieldType t);  // Alpha and Memo
std::optional<FieldType> FieldTypeFromCode(char code);

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Alpha;
  int size = 0;  // Alpha: the length; Memo: bytes kept in the record; others 0
};

struct TableDef {
  std::vector<FieldDef> fields;
  std::vector<std::string> key;  // field names, most significant first; empty = no key
  // Other indexes, each on plain fields (field names), made with the file so
  // that searches on their first field read only the rows in range. They
  // change no order and no result, and any SQLite tool can still write to
  // the file.
  std::vector<std::vector<std::string>> indexes = {};
};

}  // namespace velk::db
