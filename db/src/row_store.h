#pragma once
// The rows of a query result, packed: every row is one run of bytes, each
// cell a length and its bytes (text in Windows-1252, numbers in the fewest
// bytes that keep the value), so a result costs about the bytes of its text
// and no allocation per row or cell. A row is packed once, straight into a
// block (blocks start small and grow to a fixed size), and never moved once
// written: a growing result is never copied whole, so reading it never holds
// it twice. A short text that comes again in the same field (a maker, a
// package, a use) is kept once, and its rows refer to it by a number of a
// byte or two.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velk/db/field.h"
#include "velk/db/types.h"

namespace velk::db::detail {

class Statement;

class RowStore {
 public:
  RowStore() = default;
  explicit RowStore(std::vector<FieldType> types) : types_(std::move(types)), shared_(types_.size()) {}
  // Rows point into the blocks: moved, never copied.
  RowStore(RowStore&&) = default;
  RowStore& operator=(RowStore&&) = default;
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Appends the row at the statement's current step (column i holds field
  // i) and its rowid, which breaks ties of the key order.
  void Add(const Statement& st, std::int64_t rowid);
  std::size_t Size() const { return starts_.size(); }
  std::size_t FieldCount() const { return types_.size(); }

  Cell CellAt(std::size_t row, std::size_t field) const;
  void ReadRow(std::size_t row, std::vector<Cell>& out) const;

  // Puts the rows in the order of the key fields (as the table's key order
  // has it: text by the key collation, an empty (NULL) value first), rows of
  // equal keys in the order of their rowids. Sorts in place: no memory
  // beyond the rows'.
  void SortByKey(const std::vector<std::size_t>& keyFields);

  void Clear();

 private:
  // The texts kept once for a field: their numbers in the rows are their
  // places in `texts`.
  struct Shared {
    std::vector<const std::string*> texts;
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::size_t looked = 0, found = 0;
  };

  // The bytes of a field of the row that starts at p; null tells an SQL NULL.
  std::string_view FieldBytes(const char* p, std::size_t field, bool* null) const;
  // Reads the cell at p (of the given field) and moves p past it.
  std::string_view Next(const char*& p, std::size_t field, bool* null) const;
  Cell Decode(std::string_view raw, FieldType type) const;
  void PutText(std::string& out, std::size_t field, std::string_view text);

  std::vector<FieldType> types_;
  // A cell of the row being added, as SQLite holds it.
  struct Raw {
    std::string_view bytes;
    bool null = false;
  };

  std::vector<std::string> blocks_;  // each filled up to its capacity, never beyond
  std::vector<Raw> raw_;             // the row being added
  std::string text_;                 // a text of it in Windows-1252
  std::vector<const char*> starts_;  // where each row begins, in result order
  std::vector<Shared> shared_;       // by field
  std::deque<std::string> texts_;    // the shared texts; a deque never moves them
};

}  // namespace velk::db::detail
