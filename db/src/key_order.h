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

// At least the first `rows` rowids in key order (all of them when the table
// has no more), found through the key's index; nullopt when the keys cannot
// be walked so (a key whose first field is not text, malformed UTF-8, a
// group of equal first fields too large): then only the whole order will do.
std::optional<RowidList> FirstInOrder(const Connection& db, const KeyColumns& key, std::size_t rows);

// How many first rows a table finds at open, before any navigation needs
// the whole order. Tests make it small to take the paths of a large table.
std::size_t& FirstRowsAtOpen();

}  // namespace velk::db::detail
