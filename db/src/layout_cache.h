#pragma once
// What a query needs of a table's layout, read from its file once for each
// state of the file and kept for the queries that follow. A state of the
// file is told by two numbers of its header: the stamp each table file gets
// when it is made (user_version) and the change counter, which every write
// transaction of every connection moves. A file without a stamp (made before
// it) has its layout read every time.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "schema.h"

namespace velk::db::detail {

struct Layout {
  Schema schema;
  std::string quotedTable;  // for SQL text
  std::string columns;      // ColumnList(schema.def)
  std::vector<FieldType> types;
  std::vector<std::size_t> keyFields;  // positions of the key fields
};

// The layout of the file open in `db` (whose path, as opened, is `path`).
// Call it inside a read transaction: it takes the file's shared lock, so the
// header, the layout and what the caller reads next are one state of the file.
std::shared_ptr<const Layout> LayoutOf(Connection& db, const std::string& path);

}  // namespace velk::db::detail
