/*
 * Builds the data layer's tables from CSV source files and a folder of JPEG pictures.
 * WriteShippedTables walks every layout of the model and asks CsvFileName which source a table
 * has: an empty name sends it to WritePictureTable, any other to WriteTableFromCsv in the data
 * folder. Both create the table, append every record in one transaction, and on the first bad
 * record cancel it, roll back and rethrow with the file and line or picture named. Folder and file
 * names are Windows-1252 text; ToPath and FromPath pass them through UTF-8 to and from filesystem
 * paths.
 */
#include "generator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "csv.h"
#include "velk/cp1252.h"
#include "velk/text_case.h"
#include "velk/db/error.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/lines.h"

namespace velk::tablegen {
namespace fs = std::filesystem;

namespace {

// The u8string constructor makes the filesystem read the bytes as UTF-8, not in the system's
// narrow encoding, so accented folder names keep their letters.
fs::path ToPath(const std::string& cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string FromPath(const fs::path& p) {
  const std::u8string u8 = p.u8string();
  return Utf8ToCp1252(std::string(u8.begin(), u8.end()));
}

// Binary mode keeps CR LF as it is; ParseCsv handles both line ends itself.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read \"" + FromPath(path) + "\"");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shared password is given only to layouts marked as protected; the table is open when this
// returns, ready for Append.
void Create(const model::TableLayout& layout, const std::string& outFolder, db::Table& table) {
  table.SetDatabaseFolder(outFolder);
  table.SetTableName(layout.fileName);
  table.CreateTable(layout.def, layout.passwordProtected ? model::kTablePassword : "");
  table.Open();
}

}  // namespace

void WriteTableFromCsv(const model::TableLayout& layout, const std::string& csvPath, const std::string& outFolder) {
  const std::string where = "\"" + csvPath + "\"";
  std::vector<CsvRecord> records;
  try {
    records = ParseCsv(ReadFile(ToPath(csvPath)));
  } catch (const CsvError& e) {
    throw std::runtime_error(where + " " + e.what());
  }
  // A file that is empty or holds only blank lines parses to no record at all.
  if (records.empty()) throw std::runtime_error(where + ": no header line");
  // Column -> field of the layout.
  const auto& fields = layout.def.fields;
  // fieldOf[c] is the layout field of CSV column c: a header "Uso,Fabricante" against fields
  // Fabricante (0) and Uso (1) gives {1, 0}. ParseCsv makes every record as wide as the header, so
  // each column has an entry.
  std::vector<std::size_t> fieldOf;
  std::vector<bool> seen(fields.size(), false);
  for (const std::string& name : records.front().fields) {
    std::size_t f = 0;
    while (f < fields.size() && !EqualNoCase(fields[f].name, name)) ++f;
    if (f == fields.size())
      throw std::runtime_error(where + " line 1: \"" + name + "\" is no field of " + layout.fileName);
    if (seen[f]) throw std::runtime_error(where + " line 1: field \"" + name + "\" appears twice");
    seen[f] = true;
    fieldOf.push_back(f);
  }
  // Together with the checks above, this makes the header name each field exactly once, so every
  // appended record sets all fields.
  for (std::size_t f = 0; f < fields.size(); ++f)
    if (!seen[f]) throw std::runtime_error(where + " line 1: field \"" + fields[f].name + "\" is missing");

  db::Session session;
  session.AddPassword(model::kTablePassword);
  db::Table table(session);
  Create(layout, outFolder, table);
  table.StartTransaction();
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& rec = records[r];
    try {
      table.Append();
      for (std::size_t c = 0; c < rec.fields.size(); ++c) {
        const std::string& utf8 = rec.fields[c];
        // The round trip rejects text that does not come back unchanged from Windows-1252, such as
        // a character the code page lacks.
        std::string text = Utf8ToCp1252(utf8);
        if (Cp1252ToUtf8(text) != utf8)
          throw std::runtime_error("field \"" + fields[fieldOf[c]].name +
                                   "\" is not UTF-8 text of the Western European letters");
        db::Field& field = table.FieldAt(fieldOf[c]);
        // Every text of several lines (memos, blobs, the cross-reference
        // lists in alphanumeric fields) gets CR LF, as the edit controls want.
        if (field.Type() != db::FieldType::Number && field.Type() != db::FieldType::Money &&
            field.Type() != db::FieldType::Integer)
          text = CrLfLines(text);
        field.SetAsString(text);
      }
      table.Post();
    } catch (const std::exception& e) {
      // Cancel drops the record that was not posted before Rollback discards the records appended
      // so far.
      table.Cancel();
      table.Rollback();
      throw std::runtime_error(where + " line " + std::to_string(rec.line) + ": " + e.what());
    }
  }
  table.Commit();
  table.Close();
}

// The last three characters, ".db", give way to ".csv": "Transistores.db" becomes
// "Transistores.csv".
std::string CsvFileName(const model::TableLayout& layout) {
  if (EqualNoCase(layout.fileName, kPictureTable)) return "";
  return layout.fileName.substr(0, layout.fileName.size() - 3) + ".csv";
}

void WritePictureTable(const std::string& picturesFolder, const std::string& outFolder) {
  const model::TableLayout* layout = model::FindTableLayout(kPictureTable);
  std::vector<fs::path> pictures;
  std::error_code ec;
  // The error_code form ends the loop on the first listing error instead of throwing; ec is
  // checked after the loop.
  for (fs::directory_iterator it(ToPath(picturesFolder), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && EqualNoCase(FromPath(it->path().extension()), ".jpg"))
      pictures.push_back(it->path());
  }
  if (ec) throw std::runtime_error("cannot list the pictures in \"" + picturesFolder + "\": " + ec.message());
  // Sorting makes the record order follow the path order, not the order in which the folder is
  // listed.
  std::sort(pictures.begin(), pictures.end());

  db::Session session;
  session.AddPassword(model::kTablePassword);
  db::Table table(session);
  Create(*layout, outFolder, table);
  table.StartTransaction();
  for (const fs::path& p : pictures) {
    try {
      table.Append();
      // The key is the file name without ".jpg"; the file's bytes are stored as they are.
      table.FieldByName("Identificacao").SetAsString(FromPath(p.stem()));
      table.FieldByName("Figura").SetBytes(ReadFile(p));
      table.Post();
    } catch (const std::exception& e) {
      table.Cancel();
      table.Rollback();
      throw std::runtime_error("picture \"" + FromPath(p) + "\": " + e.what());
    }
  }
  table.Commit();
  table.Close();
}

void WriteShippedTables(const std::string& dataFolder, const std::string& picturesFolder,
                        const std::string& outFolder) {
  std::error_code ec;
  fs::create_directories(ToPath(outFolder), ec);
  // Tables are written in TableLayouts order; a failure throws at once and leaves the tables
  // already written in place.
  for (const model::TableLayout& layout : model::TableLayouts()) {
    const std::string csv = CsvFileName(layout);
    if (csv.empty())
      WritePictureTable(picturesFolder, outFolder);
    else
      WriteTableFromCsv(layout, FromPath(ToPath(dataFolder) / ToPath(csv)), outFolder);
  }
}

}  // namespace velk::tablegen
