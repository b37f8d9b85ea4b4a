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
  bool userMaintained;       // repair cases, stock, orders, cross-reference
};

// Every table, in the order the workbench opens them (pictures first; the
// cross-reference, read through a query, last).
const std::vector<TableLayout>& TableLayouts();

// The layout of a table file, letter case ignored; nullptr when unknown.
const TableLayout* FindTableLayout(std::string_view fileName);

// The file names of every table, in the order above: what the installer
// ships. With userMaintainedOnly, the tables the user maintains (what the
// backup copies and the installer never overwrites).
std::vector<std::string> TableFileNames(bool userMaintainedOnly = false);

}  // namespace velk::model
