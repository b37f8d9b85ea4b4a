#include "layout_cache.h"

#include <sqlite3.h>

#include <cstdint>
#include <mutex>

#include "velk/text_case.h"

namespace velk::db::detail {
namespace {

struct Entry {
  std::string path;
  std::uint32_t stamp = 0;
  std::uint32_t counter = 0;
  std::shared_ptr<const Layout> layout;
};

// A handful of files: the workbench queries five tables.
constexpr std::size_t kKept = 16;

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}
std::vector<Entry>& Cache() {
  static std::vector<Entry> entries;
  return entries;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The header's change counter (offset 24) and stamp (user_version, offset
// 60), read through SQLite's own handle of the file; false when they cannot
// be trusted to tell a change: a file in WAL mode (its change counter need
// not move; bytes 18 and 19 are 2) or a header that cannot be read.
bool ReadHeader(Connection& db, std::uint32_t& stamp, std::uint32_t& counter) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  unsigned char header[100];
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return false;
  if (header[18] != 1 || header[19] != 1) return false;
  counter = BigEndian32(header + 24);
  stamp = BigEndian32(header + 60);
  return stamp != 0;
}

std::shared_ptr<const Layout> Read(Connection& db) {
  auto layout = std::make_shared<Layout>();
  layout->schema = ReadSchema(db);
  const TableDef& def = layout->schema.def;
  layout->quotedTable = QuotedTable(layout->schema.table);
  layout->columns = ColumnList(def);
  for (const FieldDef& f : def.fields) layout->types.push_back(f.type);
  for (const std::string& k : def.key)
    for (std::size_t f = 0; f < def.fields.size(); ++f)
      if (EqualNoCase(def.fields[f].name, k)) layout->keyFields.push_back(f);
  return layout;
}

}  // namespace

std::shared_ptr<const Layout> LayoutOf(Connection& db, const std::string& path) {
  // A statement that reads the file takes its shared lock, held to the end
  // of the caller's read transaction: no writer moves the header meanwhile.
  {
    Statement lock(db, "PRAGMA user_version");
    lock.Step();
    lock.Reset();
  }
  std::uint32_t stamp = 0, counter = 0;
  if (!ReadHeader(db, stamp, counter)) return Read(db);
  {
    const std::lock_guard<std::mutex> guard(CacheLock());
    for (const Entry& e : Cache())
      if (e.path == path && e.stamp == stamp && e.counter == counter) return e.layout;
  }
  std::shared_ptr<const Layout> layout = Read(db);
  const std::lock_guard<std::mutex> guard(CacheLock());
  std::vector<Entry>& cache = Cache();
  std::erase_if(cache, [&](const Entry& e) { return e.path == path; });
  if (cache.size() >= kKept) cache.erase(cache.begin());
  cache.push_back({path, stamp, counter, layout});
  return layout;
}

}  // namespace velk::db::detail
