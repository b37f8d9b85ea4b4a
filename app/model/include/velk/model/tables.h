#pragma once
// The workbench's tables: file names, fields, keys, which ones are protected
// by the table password and which ones the user maintains.
#include <string>
#include <string_view>
#include <vector>

#include "velk/db/types.h"

namespace velk::model {

// The password of the semiconductor, IC and picture tables.
inline constexpr char kTablePassword[] = "qoRtneBxuW";

struct TableLayout {
  std::string fileName;      // "Transistores.db"
  db::TableDef def;          // fields in file order, key
  bool passwordProtected;    // opened with kTablePassword
  bool userMaintained;       // as the shared table list says
};

// Every table, in the order of the shared table list (velk/formats/table_list.h):
// the order the workbench opens them.
const std::vector<TableLayout>& TableLayouts();

// The layout of a table file, letter case ignored; nullptr when unknown.
const TableLayout* FindTableLayout(std::string_view fileName);

}  // namespace velk::model
