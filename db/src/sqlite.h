#pragma once
// Thin RAII wrappers over the SQLite C interface. Failures throw
// SqliteError with SQLite's message; the public operations turn them into
// velk::db::Error naming the operation and the table.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace velk::db::detail {

class SqliteError : public std::runtime_error {
 public:
  // code: SQLite's (extended) result code. ours: the message is the layer's
  // own Portuguese text rather than SQLite's (see Cause).
  SqliteError(const std::string& message, int code, bool ours = false)
      : std::runtime_error(message), code_(code), ours_(ours) {}
  int code() const { return code_ & 0xFF; }  // primary result code
  int extendedCode() const { return code_; }
  bool ours() const { return ours_; }

 private:
  int code_;
  bool ours_;
};

class Connection {
 public:
  enum class Mode { ReadOnly, ReadWrite, Create };
  // Reads through a mapping of the file pay for a scan of many pages (no
  // copy of each page into SQLite's cache), not for a few scattered reads:
  // the first touch of a mapped page has the kernel read the pages around it
  // as well, so a few lookups in a large file that is not in the page cache
  // read megabytes of it.
  enum class Mapping { Off, On };
  // path in UTF-8. Registers the collations VELK (key order) and
  // VELK_NOCASE (letter case ignored, no tie break).
  Connection(const std::string& path, Mode mode, Mapping mapping = Mapping::Off);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  void Exec(const std::string& sql);
  std::int64_t LastInsertRowid() const;
  // Pages read from the file so far (misses of SQLite's page cache).
  int PagesRead() const;
  // From now on reads go through a mapping of the file (between statements).
  void Map();
  // Calls handler(arg) about every `every` steps of a statement; a handler
  // that returns nonzero stops the statement (SQLITE_INTERRUPT). None with
  // a null handler.
  void SetProgress(int every, int (*handler)(void*), void* arg);
  int Changes() const;
  bool InTransaction() const;  // not in autocommit mode
  [[noreturn]] void Throw(int rc) const;

 private:
  sqlite3* db_ = nullptr;
};

// One read transaction over the statements of a scope: the file is locked
// once rather than once per statement (under Wine every lock and unlock is
// a round trip to the server). Inside a transaction already it adds nothing.
// Deferred: the first read takes the shared lock.
class ReadScope {
 public:
  explicit ReadScope(Connection& db);
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  Connection* db_ = nullptr;  // none when the scope added no transaction
};

// Ends a read transaction. Nothing was written, so a COMMIT that fails is
// rolled back without loss. Never throws.
void EndRead(Connection& db) noexcept;

// A prepared statement; Step() resets it when the rows are exhausted, and
// the destructor always finalizes, so no statement keeps a read lock.
class Statement;

// A column's value as the file holds it (its own type and bytes), kept past
// the row it was read from: bound again, it compares exactly as the file's
// index orders it, whatever another program stored in the column.
class SavedValue {
 public:
  SavedValue() = default;
  ~SavedValue();
  SavedValue(SavedValue&& other) noexcept : v_(other.v_) { other.v_ = nullptr; }
  SavedValue& operator=(SavedValue&& other) noexcept;
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

 private:
  friend class Statement;
  sqlite3_value* v_ = nullptr;
};

class Statement {
 public:
  Statement(const Connection& db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindText(int i, std::string_view utf8);
  void BindBlob(int i, std::string_view bytes);
  void BindDouble(int i, double v);
  void BindInt64(int i, std::int64_t v);
  void Bind(int i, const SavedValue& v);
  bool Step();   // true while there is a row
  void Reset();  // also clears the bindings
  void Run();    // Step through to the end, then Reset

  bool IsNull(int col) const;
  std::string_view Text(int col) const;
  std::string_view Blob(int col) const;
  double Double(int col) const;
  std::int64_t Int64(int col) const;
  SavedValue Save(int col) const;

 private:
  const Connection& db_;
  sqlite3_stmt* st_ = nullptr;
};

// Quotes an identifier for SQL text ("a""b").
std::string QuoteName(std::string_view name);

}  // namespace velk::db::detail
