#pragma once
// Writes the workbench's tables from their source files (CSV and JPEG) or as
// a large synthetic set for measurements.
#include <cstdint>
#include <string>

#include "velk/model/tables.h"

namespace velk::tablegen {

// Folders are Windows-1252 text, as everywhere in the data layer.

// The table made from the pictures folder; every other table comes from a CSV file.
inline constexpr char kPictureTable[] = "Graficos.db";

// The source file of a table, "Transistores.csv" for "Transistores.db";
// empty for the picture table.
std::string CsvFileName(const model::TableLayout& layout);

// Every table's layout as JSON, for the checks of the shipped data
// (velk-tablegen --layouts), so they never keep a copy of their own:
//   {"tables": [{"file": "Reparos.db", "csv": "Reparos.csv",
//     "passwordProtected": false, "userMaintained": true, "key": ["Fabricante", ...],
//     "fields": [{"name": "Fabricante", "type": "A", "size": 15}, ...]}, ...]}
// "csv" is null for the picture table; "type" is the field type's code
// (velk::db::FieldType); text is UTF-8.
std::string LayoutsJson();

// One table from a CSV file whose first record names the fields (any order,
// letter case ignored). Text is UTF-8 in the file; numbers have a point as
// the decimal separator; an empty number is 0; line breaks in memos and
// text blobs become CR LF. Errors name the file and line.
void WriteTableFromCsv(const model::TableLayout& layout, const std::string& csvPath, const std::string& outFolder);

// "Graficos.db": one record per <name>.jpg of the folder, in name order.
void WritePictureTable(const std::string& picturesFolder, const std::string& outFolder);

// Every table: Graficos from the pictures, the others from <Name>.csv.
void WriteShippedTables(const std::string& dataFolder, const std::string& picturesFolder,
                        const std::string& outFolder);

// Every table, with `transistors` and `ics` generated records (the same for
// the same seed) and the other tables empty.
void WriteSyntheticTables(const std::string& outFolder, int transistors, int ics, std::uint64_t seed = 1,
                          int stock = 0);

}  // namespace velk::tablegen
