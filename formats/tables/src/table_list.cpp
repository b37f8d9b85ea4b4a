/*
 * Exposes the build-generated table list as a span and as name strings, optionally keeping only
 * user-maintained tables, in the list's order.
 */
#include "velk/formats/table_list.h"

namespace velk::formats {
namespace {

// Made by the build from table_list.txt.
constexpr TableFile kTables[] = {
#include "table_list.inc"
};

}  // namespace

std::span<const TableFile> TableFiles() { return kTables; }

std::vector<std::string> TableFileNames(bool userMaintainedOnly) {
  std::vector<std::string> out;
  for (const TableFile& t : kTables)
    if (!userMaintainedOnly || t.userMaintained) out.emplace_back(t.name);
  return out;
}

}  // namespace velk::formats
