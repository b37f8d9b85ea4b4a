#pragma once
// The order of a table's rows by key, as rowids. The key order is the
// layer's own (text with letter case ignored in Windows-1252, ties broken by
// the bytes, rowid last), while the file's index on the key holds plain
// UTF-8 bytes, so that any SQLite tool can write to the file: the index
// gives the rows in another order. The order is found here either whole, or
// only for the first rows of the table, by walking that index a character
// at a time, without reading every key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rowid_list.h"
#include "sqlite.h"
#include "velk/db/field.h"
#include "velk/db/types.h"

namespace velk::db::detail {

class Connection;

struct KeyColumns {
  std::string table;                 // quoted, for SQL text
  std::vector<std::string> columns;  // quoted; empty for a table without a key
  std::vector<FieldType> types;
};

// Key order of two keys on their first n fields. foldOnly compares text
// with letter case ignored and no tie break (the nearest search).
int CompareKeys(const std::vector<Cell>& a, const std::vector<Cell>& b, std::size_t n,
                const std::vector<FieldType>& types, bool foldOnly);

// Every row's rowid in key order (in rowid order without a key).
RowidList WholeOrder(const Connection& db, const KeyColumns& key);

// The whole order read a slice at a time, so that a program can find it
// ahead of need without a pause: each slice goes on along the key's index
// from the last key read (the file's own values, bound again), and nothing
// is held between slices. While the index gives the rows in key order, as it
// does for keys written in one letter case, only their rowids are kept; at
// the first row out of key order the reader starts again in rowid order,
// keeping every key, and sorts them all when the last row is read.
//
//   Along --(a row out of key order)--> Keys --(the last row)--> Done (sorted)
//   Along --(the last row)--> Done
//
// The slices must see one state of the file: whoever reads in slices drops
// the reader when another connection wrote in between.
class OrderReader {
 public:
  static constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  explicit OrderReader(KeyColumns key);
  // Reads up to `rows` more rows (every row left for kAll); true when the
  // order is complete.
  bool Read(const Connection& db, std::size_t rows);
  bool Done() const { return phase_ == Phase::Done; }
  // The order, once Done.
  RowidList Take() { return std::move(order_); }

 private:
  enum class Phase { Along, Keys, Done };
  void ReadAlong(const Connection& db, std::size_t rows);
  void ReadKeys(const Connection& db, std::size_t rows);

  KeyColumns key_;
  Phase phase_ = Phase::Along;
  bool started_ = false;            // the phase has read a slice
  std::vector<SavedValue> last_;    // Along: the last key read, as stored
  std::vector<Cell> before_, cells_;
  std::int64_t lastRowid_ = 0;      // the last row read
  RowidList order_;
  // Keys: every key packed in one block, for one sort at the end.
  struct Item {
    std::int64_t rowid;
    std::size_t at;  // where the key starts in `keys_`
  };
  std::vector<Item> items_;
  std::string keys_;
};

// At least the first `rows` rowids in key order (all of them when the table
// has no more), found through the key's index; nullopt when the keys cannot
// be walked so (a key whose first field is not text, malformed UTF-8, a
// group of equal first fields too large): then only the whole order will do.
std::optional<RowidList> FirstInOrder(const Connection& db, const KeyColumns& key, std::size_t rows);

// How many first rows a table finds at open, before any navigation needs
// the whole order. Tests make it small to take the paths of a large table.
std::size_t& FirstRowsAtOpen();

}  // namespace velk::db::detail
