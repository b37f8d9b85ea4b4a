#pragma once
// The layout kept inside each table file, next to the data table:
//   velk_meta(name, value)   "format" = "1", "table" = the data table's name,
//                            "password" = "sha256:<salt>:<digest>" when protected
//   velk_fields(position, name, type, size, key_position)
//   velk_count(rows)         the data table's row count, one row, kept by the
//                            triggers velk_count_insert and velk_count_delete
//                            in every write's own transaction, whoever writes
// The header's user_version holds a stamp drawn when the file is made (never
// 0), so that a file made anew at the same path is told from the old one.
// Data columns: A and M as UTF-8 TEXT, N and $ as REAL, I as INTEGER, B as
// BLOB, none NULL; a unique index on the key columns and the layout's other
// indexes, all on plain columns (binary order), so any SQLite tool can write.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sqlite.h"
#include "velk/db/field.h"
#include "velk/db/types.h"

namespace velk::db::detail {

struct Schema {
  std::string table;     // the data table (Windows-1252)
  TableDef def;
  std::string password;  // password record, empty when not protected
  // The file keeps the row count (velk_count with both its triggers, as
  // made here): a table opens without counting its rows. Files made before
  // the count are counted at open.
  bool counted = false;
};

// "<name>.db" -> "<name>"; empty when the file name is not of that form.
std::string TableNameOfFile(std::string_view fileName);

// The file in the folder whose name equals fileName, letter case ignored.
std::optional<std::filesystem::path> FindTableFile(std::string_view folder, std::string_view fileName);

// Why the definition cannot make a table; empty when it can.
std::string CheckDefinition(const TableDef& def);

void CreateSchema(Connection& db, const std::string& table, const TableDef& def,
                  std::string_view password);
// Throws SqliteError for files that are no table of this layer, or whose
// data table lacks a column the layout lists.
Schema ReadSchema(Connection& db);
// The count velk_count keeps (for a Schema that is `counted`); nullopt when
// it does not hold one sound count.
std::optional<std::int64_t> StoredRowCount(const Connection& db);
bool PasswordMatches(std::string_view record, std::string_view password);

// Values of a record between SQLite's columns and the layer's cells.
Cell ReadCell(const Statement& st, int col, FieldType type);
// The same into `cell`, whose text keeps its storage.
void ReadCell(const Statement& st, int col, FieldType type, Cell& cell);
void BindCell(Statement& st, int i, const Cell& c, FieldType type);

// SQLite's message turned into the cause of a layer error (Windows-1252,
// Portuguese). `folder`: the table's folder, told apart from the file when
// it cannot be written.
std::string Cause(const SqliteError& e, std::string_view folder = {});

// "\"A\",\"B\",..." in UTF-8, for SQL text.
std::string ColumnList(const TableDef& def);
std::string QuotedTable(const std::string& table);

}  // namespace velk::db::detail
