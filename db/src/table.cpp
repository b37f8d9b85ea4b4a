#include "velk/db/table.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <unordered_set>

#include "files.h"
#include "messages.h"
#include "schema.h"
#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/db/error.h"
#include "velk/db/session.h"

namespace velk::db {

using detail::BindCell;
using detail::Cause;
using detail::Connection;
using detail::ReadCell;
using detail::SqliteError;
using detail::Statement;

using namespace detail::action;

namespace {

constexpr char kBegin[] = "iniciar uma transação na";
constexpr char kCommit[] = "confirmar a transação da";
constexpr char kRollback[] = "desfazer a transação da";
constexpr char kNoKey[] = "ela não tem chave";
constexpr char kNoTransaction[] = "não há transação em andamento";
constexpr char kFileName[] = "o nome do arquivo de uma tabela é <nome>.db, com letras, algarismos ou _ no nome";

std::string KeyCount(std::size_t fields, std::size_t values) {
  return "a chave tem " + std::to_string(fields) + (fields == 1 ? " campo" : " campos") + ", e foram dados " +
         std::to_string(values) + (values == 1 ? " valor" : " valores");
}

// Runs a write inside a savepoint: inside a transaction of the caller only
// this write is undone on failure; outside one the savepoint is the whole
// transaction.
template <class Write>
void Atomically(Connection& db, Write write) {
  db.Exec("SAVEPOINT velk_write");
  try {
    write();
    db.Exec("RELEASE velk_write");
  } catch (...) {
    try {
      db.Exec("ROLLBACK TO velk_write");
      db.Exec("RELEASE velk_write");
    } catch (...) {
    }
    throw;
  }
}

std::string KeyText(const std::vector<Cell>& key, const std::vector<FieldType>& types) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i) out += ", ";
    out += "\"" + detail::CellToString(key[i], types[i]) + "\"";
  }
  return out;
}

// The key of one row. Most keys have one field: it is kept inline, so
// holding the key order of a large table costs no allocation per row.
class RowKey {
 public:
  RowKey() = default;
  explicit RowKey(std::vector<Cell> cells) {
    for (Cell& c : cells) push_back(std::move(c));
  }
  void push_back(Cell c) {
    if (size_ == 0) first_ = std::move(c);
    else rest_.push_back(std::move(c));
    ++size_;
  }
  const Cell& operator[](std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }
  std::size_t size() const { return size_; }

 private:
  Cell first_;
  std::vector<Cell> rest_;
  std::size_t size_ = 0;
};

template <class KeyA, class KeyB>
int ComparePrefix(const KeyA& a, const KeyB& b, std::size_t n, const std::vector<FieldType>& types, bool foldOnly) {
  for (std::size_t i = 0; i < n; ++i) {
    const int c = foldOnly && IsText(types[i]) ? CompareNoCase(a[i].bytes, b[i].bytes)
                                               : detail::CompareCells(a[i], b[i], types[i]);
    if (c) return c;
  }
  return 0;
}

}  // namespace

struct Table::Impl {
  struct Entry {
    std::int64_t rowid;
    RowKey key;
  };

  // Key order, rowid breaking ties.
  void SortByKey(std::vector<Entry>& entries) const {
    const std::size_t n = keyTypes.size();
    const auto before = [&](const Entry& a, const Entry& b) {
      const int c = ComparePrefix(a.key, b.key, n, keyTypes, false);
      return c ? c < 0 : a.rowid < b.rowid;
    };
    // Rows usually come in key order already (read along the key's index).
    if (!std::is_sorted(entries.begin(), entries.end(), before)) std::sort(entries.begin(), entries.end(), before);
  }

  std::unique_ptr<Connection> db;  // first member: destroyed after the statements
  std::string table;               // quoted name of the data table, for SQL text
  std::vector<std::size_t> keyFields;
  std::vector<FieldType> keyTypes;
  std::vector<std::string> keyColumns;  // quoted, for SQL text
  std::vector<Entry> order;  // rows in key order (in rowid order without a key)
  std::int64_t dataVersion = 0;
  bool reload = false;
  // Records appended inside a transaction go to the end of `order` and are
  // put in key order at the next navigation or commit (bulk loads would
  // otherwise move the whole order for every record).
  bool unsorted = false;
  bool readHeld = false;  // between BeginRead and EndRead
  std::unique_ptr<Statement> readRow, insert, update, remove, version;

  // Rows are addressed by rowid, which another connection may have changed
  // (a pack renumbers them): writing to a record read before such a change
  // could hit another record, so the write is refused and the rows re-read.
  bool Stale() {
    if (ReadVersion() == dataVersion) return false;
    reload = true;
    return true;
  }

  std::int64_t ReadVersion() {
    version->Step();
    std::int64_t v = version->Int64(0);
    version->Reset();
    return v;
  }

  // Reads the keys in storage order and sorts them here: sorting with the
  // key collation inside SQLite spills to temporary files on large tables.
  void LoadOrder() {
    std::string sql = "SELECT rowid";
    for (const std::string& column : keyColumns) sql += ", " + column;
    sql += " FROM " + table;
    std::vector<Entry> fresh;
    {
      // Room for every row at once: the largest rowid bounds their number,
      // unless rowids were given sparsely (then the vector just grows).
      Statement last(*db, "SELECT max(rowid) FROM " + table);
      const std::int64_t rows = last.Step() ? last.Int64(0) : 0;
      last.Reset();
      if (rows > 0 && rows <= 4'000'000) {
        try {
          fresh.reserve(static_cast<std::size_t>(rows));
        } catch (const std::bad_alloc&) {
        }
      }
    }
    Statement st(*db, sql);
    while (st.Step()) {
      Entry e{st.Int64(0), {}};
      for (std::size_t k = 0; k < keyFields.size(); ++k)
        e.key.push_back(ReadCell(st, static_cast<int>(k + 1), keyTypes[k]));
      fresh.push_back(std::move(e));
    }
    SortByKey(fresh);
    order = std::move(fresh);
    dataVersion = ReadVersion();
    reload = false;
    unsorted = false;
  }
};

Table::Table(Session& session) : DataSet(session) {}

Table::~Table() { Close(); }

void Table::RequireClosed(std::string_view action) const {
  if (Active()) FailOp(action, kIsOpen);
}

void Table::SetDatabaseFolder(std::string folder) {
  RequireClosed("mudar a pasta da");
  folder_ = std::move(folder);
}

void Table::SetTableName(std::string fileName) {
  RequireClosed("mudar o nome da");
  name_ = std::move(fileName);
}

void Table::SetReadOnly(bool readOnly) {
  RequireClosed("mudar o modo somente leitura da");
  readOnly_ = readOnly;
}

void Table::SetExclusive(bool exclusive) {
  RequireClosed("mudar o modo exclusivo da");
  exclusive_ = exclusive;
}

void Table::CreateTable(const TableDef& def, std::string_view password) {
  namespace fs = std::filesystem;
  RequireClosed(kCreate);
  const std::string table = detail::TableNameOfFile(name_);
  if (table.empty()) FailOp(kCreate, kFileName);
  if (std::string why = detail::CheckDefinition(def); !why.empty()) FailOp(kCreate, why);
  std::error_code ec;
  if (!fs::is_directory(detail::ToPath(folder_), ec)) FailOp(kCreate, "a pasta \"" + folder_ + "\" não existe");
  const auto existing = detail::FindTableFile(folder_, name_);
  const fs::path path = existing ? *existing : detail::ToPath(folder_) / detail::ToPath(name_);
  // The new file is built beside the old one and moved over it at the end,
  // so a failure on the way leaves the old table as it was.
  try {
    detail::ReplaceFile(path, [&](const fs::path& fresh) {
      Connection db(detail::PathToUtf8(fresh), Connection::Mode::Create);
      detail::CreateSchema(db, table, def, password);
    });
  } catch (const SqliteError& e) {
    FailOp(kCreate, Cause(e, folder_));
  } catch (const fs::filesystem_error& e) {
    if (!detail::FolderWritable(detail::ToPath(folder_)))
      FailOp(kCreate, detail::FolderNotWritable(folder_, e.code().message()));
    FailOp(kCreate, "o arquivo antigo não pode ser substituído (" + e.code().message() +
                        "). Verifique se outro programa não o está usando e tente de novo");
  }
}

std::vector<FieldDef> Table::DoOpen() {
  if (name_.empty()) FailOp(kOpen, "o nome do arquivo não foi dado");
  if (detail::TableNameOfFile(name_).empty()) FailOp(kOpen, kFileName);
  auto path = detail::FindTableFile(folder_, name_);
  if (!path) FailOp(kOpen, detail::NoTableFile(folder_));
  auto impl = std::make_unique<Impl>();
  try {
    impl->db = std::make_unique<Connection>(
        detail::PathToUtf8(*path), readOnly_ ? Connection::Mode::ReadOnly : Connection::Mode::ReadWrite);
    if (exclusive_) impl->db->Exec("PRAGMA locking_mode=EXCLUSIVE");
    detail::Schema s = detail::ReadSchema(*impl->db);
    if (!s.password.empty())
      GetSession().Unlock(kOpen, Describe(),
                          [&](std::string_view pw) { return detail::PasswordMatches(s.password, pw); });
    def_ = std::move(s.def);
    impl->table = detail::QuotedTable(s.table);
    for (const std::string& k : def_.key) {
      for (std::size_t i = 0; i < def_.fields.size(); ++i) {
        if (EqualNoCase(def_.fields[i].name, k)) {
          impl->keyFields.push_back(i);
          impl->keyTypes.push_back(def_.fields[i].type);
          impl->keyColumns.push_back(detail::QuoteName(def_.fields[i].name));
        }
      }
    }
    const std::string cols = detail::ColumnList(def_);
    std::string params, sets;
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      params += (i ? ",?" : "?") + n;
      sets += (i ? ", " : "") + detail::QuoteName(def_.fields[i].name) + " = ?" + n;
    }
    const std::string last = std::to_string(def_.fields.size() + 1);
    impl->readRow = std::make_unique<Statement>(*impl->db, "SELECT " + cols + " FROM " + impl->table + " WHERE rowid = ?1");
    impl->insert = std::make_unique<Statement>(*impl->db, "INSERT INTO " + impl->table + "(" + cols + ") VALUES(" + params + ")");
    impl->update = std::make_unique<Statement>(*impl->db, "UPDATE " + impl->table + " SET " + sets + " WHERE rowid = ?" + last);
    impl->remove = std::make_unique<Statement>(*impl->db, "DELETE FROM " + impl->table + " WHERE rowid = ?1");
    impl->version = std::make_unique<Statement>(*impl->db, "PRAGMA data_version");
    impl->LoadOrder();
  } catch (const SqliteError& e) {
    FailOp(kOpen, Cause(e, folder_));
  }
  impl_ = std::move(impl);
  return def_.fields;
}

void Table::DoClose() { impl_.reset(); }

int Table::DoRowCount() const { return impl_ ? static_cast<int>(impl_->order.size()) : 0; }

void Table::DoReadRow(int pos, std::vector<Cell>& out) {
  out.assign(def_.fields.size(), Cell{});
  try {
    Statement& st = *impl_->readRow;
    st.BindInt64(1, impl_->order.at(static_cast<std::size_t>(pos)).rowid);
    if (st.Step()) {
      for (std::size_t i = 0; i < def_.fields.size(); ++i)
        out[i] = ReadCell(st, static_cast<int>(i), def_.fields[i].type);
    }
    st.Reset();
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
}

int Table::DoLocate(std::size_t field, std::string_view value) {
  const FieldDef& f = def_.fields[field];
  if (f.type == FieldType::Blob) FailOp(kSearch, detail::BlobNotSearched(f.name));
  std::unordered_set<std::int64_t> hits;
  try {
    const std::string col = detail::QuoteName(f.name);
    if (IsNumeric(f.type)) {
      auto v = detail::ParseNumber(value);
      if (!v) FailOp(kSearch, detail::NotANumber(f.name, value));
      Statement st(*impl_->db, "SELECT rowid FROM " + impl_->table + " WHERE " + col + " = ?1");
      st.BindDouble(1, *v);
      while (st.Step()) hits.insert(st.Int64(0));
    } else {
      Statement st(*impl_->db, "SELECT rowid FROM " + impl_->table + " WHERE " + col + " = ?1 COLLATE VELK_NOCASE");
      st.BindText(1, Cp1252ToUtf8(value));
      while (st.Step()) hits.insert(st.Int64(0));
    }
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
  }
  if (hits.empty()) return -1;
  for (std::size_t i = 0; i < impl_->order.size(); ++i)
    if (hits.count(impl_->order[i].rowid)) return static_cast<int>(i);
  return -1;
}

bool Table::DoSync(int& pos) {
  if (impl_->unsorted && !impl_->reload) {
    const std::int64_t current = pos >= 0 && pos < static_cast<int>(impl_->order.size())
                                     ? impl_->order[static_cast<std::size_t>(pos)].rowid
                                     : -1;
    const auto& types = impl_->keyTypes;
    std::stable_sort(impl_->order.begin(), impl_->order.end(), [&](const Impl::Entry& a, const Impl::Entry& b) {
      return ComparePrefix(a.key, b.key, types.size(), types, false) < 0;
    });
    impl_->unsorted = false;
    for (std::size_t i = 0; i < impl_->order.size(); ++i)
      if (impl_->order[i].rowid == current) pos = static_cast<int>(i);
    return true;
  }
  try {
    if (!impl_->reload && impl_->ReadVersion() == impl_->dataVersion) return false;
    const std::int64_t current = pos >= 0 && pos < static_cast<int>(impl_->order.size())
                                     ? impl_->order[static_cast<std::size_t>(pos)].rowid
                                     : -1;
    impl_->LoadOrder();
    for (std::size_t i = 0; i < impl_->order.size(); ++i)
      if (impl_->order[i].rowid == current) pos = static_cast<int>(i);
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
  return true;
}


int Table::LowerBound(const std::vector<Cell>& key, std::size_t fields) const {
  // Used for FindKey (exact) and to place records: the full key order.
  auto it = std::partition_point(impl_->order.begin(), impl_->order.end(), [&](const Impl::Entry& e) {
    return ComparePrefix(e.key, key, fields, impl_->keyTypes, false) < 0;
  });
  return static_cast<int>(it - impl_->order.begin());
}

namespace {

// Key values given as text, converted to the key fields' types.
std::vector<Cell> KeyCells(const std::vector<std::string>& values, const std::vector<FieldType>& types,
                           std::string* problem) {
  std::vector<Cell> key(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (IsNumeric(types[i])) {
      auto v = detail::ParseNumber(values[i]);
      if (!v) {
        *problem = "o campo de chave é numérico, e \"" + values[i] + "\" não é um número";
        return {};
      }
      key[i].number = *v;
    } else {
      key[i].bytes = values[i];
    }
  }
  return key;
}

}  // namespace

std::vector<Cell> Table::SearchKey(const std::vector<std::string>& values) {
  RequireActive(kSearch);
  if (impl_->keyFields.empty()) FailOp(kSearch, kNoKey);
  if (values.empty() || values.size() > impl_->keyFields.size())
    FailOp(kSearch, KeyCount(impl_->keyFields.size(), values.size()));
  CheckBrowseMode();
  Sync();
  std::string problem;
  const std::vector<Cell> key = KeyCells(values, impl_->keyTypes, &problem);
  if (!problem.empty()) FailOp(kSearch, problem);
  return key;
}

bool Table::FindKey(const std::vector<std::string>& values) {
  const std::vector<Cell> key = SearchKey(values);
  const int at = LowerBound(key, key.size());
  if (at < static_cast<int>(impl_->order.size()) &&
      ComparePrefix(impl_->order[static_cast<std::size_t>(at)].key, key, key.size(), impl_->keyTypes, false) == 0) {
    GoTo(at);
    return true;
  }
  return false;
}

void Table::FindNearest(const std::vector<std::string>& values) {
  const std::vector<Cell> key = SearchKey(values);
  if (impl_->order.empty()) return;
  // Letter case ignored: "bc547" finds "BC547", the first of the keys that
  // differ from it only in case.
  auto it = std::partition_point(impl_->order.begin(), impl_->order.end(), [&](const Impl::Entry& e) {
    return ComparePrefix(e.key, key, key.size(), impl_->keyTypes, true) < 0;
  });
  int at = static_cast<int>(it - impl_->order.begin());
  if (at == static_cast<int>(impl_->order.size())) --at;
  GoTo(at);
}

int Table::DoPost(bool inserting, int pos, const std::vector<Cell>& record) {
  if (readOnly_) FailOp(kPost, kReadOnly);
  std::vector<Cell> key;
  for (std::size_t k : impl_->keyFields) key.push_back(record[k]);
  // A bulk append inside a transaction leaves the key check to the unique index.
  const bool bulk = inserting && !key.empty() && impl_->db->InTransaction();
  if (!key.empty() && !bulk) {
    if (impl_->unsorted) {
      int p = pos;
      DoSync(p);
      pos = p;
    }
    const int at = LowerBound(key, key.size());
    if (at < static_cast<int>(impl_->order.size()) && (inserting || at != pos) &&
        ComparePrefix(impl_->order[static_cast<std::size_t>(at)].key, key, key.size(), impl_->keyTypes, false) == 0)
      FailOp(kPost, "já existe um registro com a chave " + KeyText(key, impl_->keyTypes) +
                        ". Use outra chave ou cancele a alteração");
  }
  std::int64_t rowid = inserting ? 0 : impl_->order.at(static_cast<std::size_t>(pos)).rowid;
  try {
    if (!inserting && impl_->Stale())
      FailOp(kPost, "outro programa ou outra janela mudou a tabela enquanto o registro era alterado, e ele "
                    "não foi gravado. Leia o registro de novo e repita a alteração");
    Atomically(*impl_->db, [&] {
      Statement& st = inserting ? *impl_->insert : *impl_->update;
      for (std::size_t i = 0; i < def_.fields.size(); ++i)
        BindCell(st, static_cast<int>(i + 1), record[i], def_.fields[i].type);
      if (!inserting) st.BindInt64(static_cast<int>(def_.fields.size() + 1), rowid);
      st.Run();
      if (!inserting && impl_->db->Changes() == 0)
        throw SqliteError("outro programa ou outra janela excluiu o registro enquanto ele era alterado, e ele "
                          "não foi gravado. Leia os registros de novo",
                          SQLITE_NOTFOUND, true);
      if (inserting) rowid = impl_->db->LastInsertRowid();
    });
  } catch (const SqliteError& e) {
    FailOp(kPost, Cause(e, folder_));
  }
  // The order in memory follows the write.
  auto& order = impl_->order;
  if (bulk) {
    order.push_back(Impl::Entry{rowid, RowKey(std::move(key))});
    impl_->unsorted = true;
    return static_cast<int>(order.size()) - 1;
  }
  if (!inserting) order.erase(order.begin() + pos);
  int at;
  if (!key.empty()) at = LowerBound(key, key.size());
  else at = inserting ? static_cast<int>(order.size()) : pos;
  order.insert(order.begin() + at, Impl::Entry{rowid, RowKey(std::move(key))});
  return at;
}

void Table::DoDelete(int pos) {
  const std::int64_t rowid = impl_->order.at(static_cast<std::size_t>(pos)).rowid;
  try {
    if (impl_->Stale())
      FailOp(kDelete, "outro programa ou outra janela mudou a tabela, e nada foi excluído. Leia os registros de "
                      "novo e repita a exclusão");
    Atomically(*impl_->db, [&] {
      impl_->remove->BindInt64(1, rowid);
      impl_->remove->Run();
    });
  } catch (const SqliteError& e) {
    FailOp(kDelete, Cause(e, folder_));
  }
  impl_->order.erase(impl_->order.begin() + pos);
}

void Table::Refresh() {
  RequireActive(kRead);
  CheckBrowseMode();
  impl_->reload = true;
  Sync();
}

void Table::StartTransaction() {
  RequireActive(kBegin);
  if (impl_->db->InTransaction()) FailOp(kBegin, "já há uma transação em andamento");
  try {
    impl_->db->Exec("BEGIN IMMEDIATE");
  } catch (const SqliteError& e) {
    FailOp(kBegin, Cause(e, folder_));
  }
}

void Table::Commit() {
  RequireActive(kCommit);
  CheckBrowseMode();
  if (!impl_->db->InTransaction()) FailOp(kCommit, kNoTransaction);
  try {
    impl_->db->Exec("COMMIT");
  } catch (const SqliteError& e) {
    FailOp(kCommit, Cause(e, folder_));
  }
  Sync();  // puts appended records in key order
}

void Table::Rollback() {
  RequireActive(kRollback);
  Cancel();
  if (!impl_->db->InTransaction()) FailOp(kRollback, kNoTransaction);
  try {
    impl_->db->Exec("ROLLBACK");
  } catch (const SqliteError& e) {
    FailOp(kRollback, Cause(e, folder_));
  }
  impl_->reload = true;
  Sync();
}

bool Table::InTransaction() const { return impl_ && impl_->db->InTransaction(); }

void Table::BeginRead() {
  RequireActive(kRead);
  if (impl_->readHeld || impl_->db->InTransaction()) return;
  try {
    // Deferred: the first read takes the shared lock, kept until EndRead.
    impl_->db->Exec("BEGIN");
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
  impl_->readHeld = true;
}

void Table::EndRead() noexcept {
  if (!impl_ || !impl_->readHeld) return;
  impl_->readHeld = false;
  try {
    impl_->db->Exec("COMMIT");
  } catch (const SqliteError&) {
    try {
      impl_->db->Exec("ROLLBACK");
    } catch (const SqliteError&) {
    }
  }
}

void PackTable(Session& session, const std::string& folder, const std::string& fileName) {
  auto path = detail::FindTableFile(folder, fileName);
  if (!path) Fail(kPack, TableSubject(fileName), detail::NoTableFile(folder));
  try {
    Connection db(detail::PathToUtf8(*path), Connection::Mode::ReadWrite);
    detail::Schema s = detail::ReadSchema(db);
    if (!s.password.empty())
      session.Unlock(kPack, TableSubject(fileName),
                     [&](std::string_view pw) { return detail::PasswordMatches(s.password, pw); });
    // VACUUM rebuilds the file in place in one transaction: the journal
    // keeps the old pages until the commit, so a failure or a crash on the
    // way leaves the old table. (A new file moved over the old one would
    // leave tables open on it reading the old, removed one.)
    db.Exec("VACUUM");
  } catch (const SqliteError& e) {
    Fail(kPack, TableSubject(fileName), Cause(e, folder));
  }
}

std::vector<std::string> TableFiles(const std::string& fileName) { return {fileName}; }

}  // namespace velk::db
