#pragma once
// A field of a data set's current record. Text crosses this interface as
// Windows-1252; numbers are written and read with a point as the decimal
// separator whatever the regional settings.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "velk/db/types.h"

namespace velk::db {

class DataSet;

// One value of a record: bytes for Alpha, Memo and Blob, number otherwise.
struct Cell {
  std::string bytes;
  double number = 0;
  bool operator==(const Cell&) const = default;
};

class Field {
 public:
  Field(DataSet& owner, std::size_t index, FieldDef def)
      : owner_(&owner), index_(index), def_(std::move(def)) {}

  const std::string& Name() const { return def_.name; }
  FieldType Type() const { return def_.type; }
  int Size() const { return def_.size; }
  std::size_t Index() const { return index_; }
  const FieldDef& Def() const { return def_; }
  bool IsBlob() const { return def_.type == FieldType::Memo || def_.type == FieldType::Blob; }

  // Reading. Numbers as text use the shortest form that reads back the same
  // value ("1.25", "12"); text that is not a number read as one is an error.
  std::string AsString() const;
  // The same into `out`, which keeps its storage (a scan reads many records).
  void AsString(std::string& out) const;
  double AsFloat() const;
  std::int32_t AsInteger() const;
  // The stored bytes of a text or blob field (numbers: AsString()).
  std::string AsBytes() const;
  void SaveToStream(std::ostream& out) const;

  // Writing needs the data set in Edit or Insert state. A text longer than an
  // alphanumeric field's length is an error naming the table and field.
  void SetAsString(std::string_view value);
  void SetAsFloat(double value);
  void SetAsInteger(std::int32_t value);
  void SetBytes(std::string_view bytes);  // same as SetAsString for every type
  void LoadFromStream(std::istream& in);
  void Clear();  // empty text, zero

 private:
  const Cell& Value() const;
  void Store(Cell value);

  DataSet* owner_;
  std::size_t index_;
  FieldDef def_;
};

}  // namespace velk::db
