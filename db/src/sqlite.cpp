/*
 * Wraps SQLite's C API as RAII objects that report every failed call by throwing SqliteError with
 * SQLite's message and code. Connection opens a file with the chosen mode, sets the same options
 * on each connection and registers two collations, and then prepares Statements. A Statement is
 * bound, stepped and read, and it resets itself when it finishes so that it can run again.
 * ReadScope and EndRead place a group of reads inside one transaction, and SavedValue keeps a
 * column's value after its row is gone.
 */
#include "sqlite.h"

#include <sqlite3.h>

#include "text.h"

namespace velk::db::detail {
namespace {

// Registered under the name "VELK"; it differs from CollateNoCase only in the flag it passes to
// CompareUtf8.
int CollateKey(void*, int n1, const void* s1, int n2, const void* s2) {
  return CompareUtf8({static_cast<const char*>(s1), static_cast<std::size_t>(n1)},
                     {static_cast<const char*>(s2), static_cast<std::size_t>(n2)}, true);
}

int CollateNoCase(void*, int n1, const void* s1, int n2, const void* s2) {
  return CompareUtf8({static_cast<const char*>(s1), static_cast<std::size_t>(n1)},
                     {static_cast<const char*>(s2), static_cast<std::size_t>(n2)}, false);
}

}  // namespace

Connection::Connection(const std::string& path, Mode mode, Mapping mapping) {
  // Only Mode::ReadOnly and Mode::ReadWrite avoid SQLITE_OPEN_CREATE; every other mode may create
  // the file.
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
              : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX drops SQLite's own lock for each connection, so a connection must not be used from two
  // threads at the same time.
  flags |= SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still return a handle that carries the message, and that handle must be
    // closed. A null handle means SQLite could not allocate one.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(msg, rc);
  }
  // Extended codes give SqliteError finer codes than the primary ones.
  sqlite3_extended_result_codes(db_, 1);
  // A locked file is retried for up to 2000 ms before the call fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  // Files larger than this are mapped up to it and read beyond it; a failed
  // mapping falls back to reads.
  if (mapping == Mapping::On) Map();
  // Each connection must register these collations itself, or SQL that names VELK or VELK_NOCASE
  // fails to prepare on that connection.
  sqlite3_create_collation(db_, "VELK", SQLITE_UTF8, nullptr, CollateKey);
  sqlite3_create_collation(db_, "VELK_NOCASE", SQLITE_UTF8, nullptr, CollateNoCase);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::Exec(const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw SqliteError(msg, rc);
  }
}

// 268435456 bytes is 256 MiB. The result is ignored, so a failed mapping leaves the connection
// reading normally and raises no error.
void Connection::Map() { sqlite3_exec(db_, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr); }

void Connection::SetProgress(int every, int (*handler)(void*), void* arg) {
  sqlite3_progress_handler(db_, every, handler, arg);
}

int Connection::PagesRead() const {
  int current = 0, highest = 0;
  // Reports the current count of page cache misses as the number of pages read.
  sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
  return current;
}

std::int64_t Connection::LastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Connection::Changes() const { return sqlite3_changes(db_); }
bool Connection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

ReadScope::ReadScope(Connection& db) {
  // db_ is set only when this scope began the transaction, so the destructor ends only a
  // transaction it started itself.
  if (db.InTransaction()) return;
  db.Exec("BEGIN");
  db_ = &db;
}

ReadScope::~ReadScope() {
  if (db_) EndRead(*db_);
}

// Tries COMMIT and falls back to ROLLBACK if that fails. Any further error is swallowed, because
// this runs from a destructor and is noexcept.
void EndRead(Connection& db) noexcept {
  try {
    db.Exec("COMMIT");
  } catch (const SqliteError&) {
    try {
      db.Exec("ROLLBACK");
    } catch (const SqliteError&) {
    }
  }
}

void Connection::Throw(int rc) const { throw SqliteError(sqlite3_errmsg(db_), rc); }

Statement::Statement(const Connection& db, const std::string& sql) : db_(db) {
  // The length passed includes the terminating NUL of sql.
  int rc = sqlite3_prepare_v2(db.get(), sql.c_str(), static_cast<int>(sql.size() + 1), &st_, nullptr);
  if (rc != SQLITE_OK) db.Throw(rc);
}

Statement::~Statement() { sqlite3_finalize(st_); }

void Statement::BindText(int i, std::string_view utf8) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string, such as the result of a
  // conversion, can be destroyed once the bind returns.
  int rc = sqlite3_bind_text(st_, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) db_.Throw(rc);
}

void Statement::BindBlob(int i, std::string_view bytes) {
  // An empty blob is a blob of length 0, not NULL.
  int rc = bytes.empty() ? sqlite3_bind_zeroblob(st_, i, 0)
                         : sqlite3_bind_blob(st_, i, bytes.data(), static_cast<int>(bytes.size()),
                                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) db_.Throw(rc);
}

void Statement::BindDouble(int i, double v) {
  int rc = sqlite3_bind_double(st_, i, v);
  if (rc != SQLITE_OK) db_.Throw(rc);
}

void Statement::BindInt64(int i, std::int64_t v) {
  int rc = sqlite3_bind_int64(st_, i, v);
  if (rc != SQLITE_OK) db_.Throw(rc);
}

bool Statement::Step() {
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  // Resetting on completion lets the same statement be stepped again without a separate call to
  // Reset.
  if (rc == SQLITE_DONE) {
    sqlite3_reset(st_);
    return false;
  }
  sqlite3_reset(st_);
  db_.Throw(rc);
}

void Statement::Reset() {
  sqlite3_reset(st_);
  // Clearing the bindings makes any parameter left unbound on the next run NULL.
  sqlite3_clear_bindings(st_);
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

bool Statement::IsNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }

std::string_view Statement::Text(int col) const {
  // The text is fetched before its byte count. The view stays valid only until the next Step or
  // Reset, and a NULL column gives an empty view.
  const unsigned char* p = sqlite3_column_text(st_, col);
  int n = sqlite3_column_bytes(st_, col);
  return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n))
           : std::string_view();
}

// A zero-length blob may come back as a null pointer, which also gives an empty view.
std::string_view Statement::Blob(int col) const {
  const void* p = sqlite3_column_blob(st_, col);
  int n = sqlite3_column_bytes(st_, col);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
           : std::string_view();
}

double Statement::Double(int col) const { return sqlite3_column_double(st_, col); }
std::int64_t Statement::Int64(int col) const { return sqlite3_column_int64(st_, col); }

SavedValue::~SavedValue() { sqlite3_value_free(v_); }

SavedValue& SavedValue::operator=(SavedValue&& other) noexcept {
  if (this != &other) {
    sqlite3_value_free(v_);
    v_ = other.v_;
    other.v_ = nullptr;
  }
  return *this;
}

SavedValue Statement::Save(int col) const {
  SavedValue out;
  // The duplicate is owned by SavedValue and freed in its destructor, so it outlives the row it
  // was read from.
  out.v_ = sqlite3_value_dup(sqlite3_column_value(st_, col));
  if (!out.v_) throw SqliteError("out of memory", SQLITE_NOMEM);
  return out;
}

void Statement::Bind(int i, const SavedValue& v) {
  const int rc = sqlite3_bind_value(st_, i, v.v_);
  if (rc != SQLITE_OK) db_.Throw(rc);
}

// Each double quote inside the name is doubled, so a"b becomes "a""b".
std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace velk::db::detail
