#pragma once
// The workbench's table files, as table_list.txt beside this library lists
// them (the build turns that file into this list).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk::formats {

struct TableFile {
  std::string_view name;  // "Transistores.db"
  bool userMaintained;    // repair cases, stock, orders, cross-reference
};

// Every table, in the order the workbench opens them.
std::span<const TableFile> TableFiles();

// The file names in that order; with userMaintainedOnly, only the tables the
// user maintains (what the backup copies and a reinstall keeps).
std::vector<std::string> TableFileNames(bool userMaintainedOnly = false);

}  // namespace velk::formats
