/*
 * Groups field types as numeric or text and maps one-character type codes to FieldType; Blob
 * belongs to neither group, and any unknown code yields nullopt.
 */
#include "velk/db/types.h"

namespace velk::db {

bool IsNumeric(FieldType t) {
  return t == FieldType::Number || t == FieldType::Money || t == FieldType::Integer;
}

bool IsText(FieldType t) { return t == FieldType::Alpha || t == FieldType::Memo; }

std::optional<FieldType> FieldTypeFromCode(char code) {
  switch (code) {
    case 'A': return FieldType::Alpha;
    case 'N': return FieldType::Number;
    case '$': return FieldType::Money;
    case 'I': return FieldType::Integer;
    case 'M': return FieldType::Memo;
    case 'B': return FieldType::Blob;
    default: return std::nullopt;
  }
}

}  // namespace velk::db
