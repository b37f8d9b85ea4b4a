#include "velk/db/table.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "files.h"
#include "key_order.h"
#include "messages.h"
#include "schema.h"
#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/text_case.h"
#include "velk/scope_guard.h"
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

// A write that first reads what it writes over. Outside a transaction of
// the caller the write lock is taken before that read (BEGIN IMMEDIATE): no
// other connection writes between the read and the write, and two such
// writes never meet halfway, each holding a read lock the other waits on.
// Inside one, the caller's transaction holds the lock already.
template <class Write>
void WithWriteLock(Connection& db, Write write) {
  if (db.InTransaction()) {
    Atomically(db, write);
    return;
  }
  db.Exec("BEGIN IMMEDIATE");
  try {
    write();
    db.Exec("COMMIT");
  } catch (...) {
    try {
      db.Exec("ROLLBACK");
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

}  // namespace

struct Table::Impl {
  std::unique_ptr<Connection> db;  // first member: destroyed after the statements
  detail::KeyColumns key;          // the data table and its key columns, quoted
  std::vector<std::size_t> keyFields;
  // Rowids in key order (in rowid order without a key): every row's when
  // `whole`, otherwise only the first rows' (as found at open), until a
  // navigation reaches past them. Keys are read from the file when compared.
  detail::RowidList order;
  bool whole = true;
  std::size_t rows = 0;  // every row, while the order is not whole
  // The whole order as far as it was read ahead of need (ReadOrderAhead),
  // in the state of the file the first rows were found in.
  std::unique_ptr<detail::OrderReader> ahead;
  bool counted = false;  // the file keeps its row count
  std::int64_t dataVersion = 0;
  bool reload = false;
  // Records appended inside a transaction go to the end of `order` and are
  // put in key order at the next navigation or commit (bulk loads would
  // otherwise move the whole order for every record).
  bool unsorted = false;
  bool readHeld = false;  // between BeginRead and EndRead
  std::unique_ptr<Statement> readRow, readKey, insert, update, remove, version;
  // While a read is held, rows are read through one statement that walks
  // the rows in rowid order from where it was put: a scan of a table whose
  // key order is its rowid order (as tables are made and packed) steps to
  // each next record instead of searching for it from the root, and a row
  // out of that order puts the statement there. It stands on a row only
  // inside the held read, which no write joins (writes end the read first).
  std::unique_ptr<Statement> readOnward;
  bool onRow = false;
  std::int64_t onRowid = 0;
  // Inside a held read that has read a row, no other connection can commit
  // (the file's shared lock is held), so the version read once holds.
  bool versionHeld = false;
  // Inside a held read, the last row read for its cells (a grid reads a
  // record cell by cell): no write comes in between, so it holds until the
  // read ends.
  bool cellsHeld = false;
  std::int64_t cellsRowid = 0;
  std::vector<Cell> cells;

  std::size_t Count() const { return whole ? order.size() : rows; }

  // Rows are addressed by rowid, which another connection may have changed
  // (a pack renumbers them): writing to a record read before such a change
  // could hit another record, so the write is refused and the rows re-read.
  bool Stale() {
    if (VersionUnchanged()) return false;
    reload = true;
    return true;
  }

  bool VersionUnchanged() { return versionHeld || ReadVersion() == dataVersion; }

  std::int64_t ReadVersion() {
    version->Step();
    std::int64_t v = version->Int64(0);
    version->Reset();
    return v;
  }

  // A read transaction: one view of the file, and one lock of it rather
  // than one per statement (under Wine each lock is a round trip to the
  // server). Deferred, so the first read takes the shared lock.
  void HoldRead() {
    db->Exec("BEGIN");
    readHeld = true;
  }
  // Nothing was written, so ending it cannot lose anything.
  void ReleaseRead() noexcept {
    if (!readHeld) return;
    readHeld = false;
    versionHeld = false;
    cellsHeld = false;
    LeaveRow();
    detail::EndRead(*db);
  }
  // A write never joins a held read: it would be kept only until the read
  // ends, and lost if that end fails.
  bool Writing() const { return db->InTransaction() && !readHeld; }

  // Runs the reads of `read` in one read transaction (unless one is open).
  template <class Read>
  auto OneRead(Read read) {
    if (db->InTransaction()) return read();
    HoldRead();
    const auto release = velk::OnScopeExit([this] { ReleaseRead(); });
    return read();
  }

  // The version first: a write by another connection while the rows are
  // read shows as a change at the next look.
  void Load(bool lazy) {
    if (lazy) OneRead([&] { LoadIn(true); });
    else LoadIn(false);
  }

  void LoadIn(bool lazy) {
    LeaveRow();
    versionHeld = false;
    cellsHeld = false;
    dataVersion = ReadVersion();
    reload = false;
    unsorted = false;
    whole = true;
    ahead.reset();
    if (lazy) {
      // The count the file keeps, when it keeps one: counting walks a whole
      // index, which on a large table reads megabytes at every open.
      std::optional<std::int64_t> stored;
      if (counted) stored = detail::StoredRowCount(*db);
      if (stored) {
        rows = static_cast<std::size_t>(*stored);
      } else {
        Statement count(*db, "SELECT count(*) FROM " + key.table);
        rows = count.Step() ? static_cast<std::size_t>(count.Int64(0)) : 0;
        count.Reset();
      }
      if (rows > detail::FirstRowsAtOpen()) {
        if (auto first = detail::FirstInOrder(*db, key, detail::FirstRowsAtOpen())) {
          order = std::move(*first);
          order.shrink_to_fit();
          whole = order.size() >= rows;
          return;
        }
      }
    }
    order = detail::WholeOrder(*db, key);
  }

  void MakeWhole() {
    if (whole) return;
    // What was read ahead is finished, unless another connection wrote since.
    if (ahead && OneRead([&] { return ReadAhead(detail::OrderReader::kAll); })) return;
    Load(false);
  }

  // Inside one read: reads up to `rows` more of the whole order; true when
  // it is complete and in place of the first rows (which begin it, so every
  // position stays). A write by another connection since the first rows
  // were found drops it: the next look reads the file again.
  bool ReadAhead(std::size_t rows) {
    if (!ahead) ahead = std::make_unique<detail::OrderReader>(key);
    const bool done = ahead->Read(*db, rows);
    if (ReadVersion() != dataVersion) {
      ahead.reset();
      reload = true;
      return false;
    }
    if (!done) return false;
    order = ahead->Take();
    ahead.reset();
    whole = true;
    return true;
  }

  // -1 (no row) past the last row: a count kept in the file that a writer
  // bypassing its triggers left too high is set right by the whole order.
  std::int64_t RowidAt(std::size_t pos) {
    if (pos >= order.size()) MakeWhole();
    return pos < order.size() ? order[pos] : -1;
  }

  // The key of a row, read from the file (an empty key for a row gone).
  std::vector<Cell> KeyOf(std::int64_t rowid) {
    std::vector<Cell> cells(key.types.size());
    readKey->BindInt64(1, rowid);
    if (readKey->Step()) {
      for (std::size_t k = 0; k < key.types.size(); ++k)
        cells[k] = detail::ReadCell(*readKey, static_cast<int>(k), key.types[k]);
    }
    readKey->Reset();
    return cells;
  }

  int Compare(std::int64_t rowid, const std::vector<Cell>& value, std::size_t fields, bool foldOnly) {
    return detail::CompareKeys(KeyOf(rowid), value, fields, key.types, foldOnly);
  }

  // Position of the first row whose key is not before `value` on its first
  // fields; the rows past the first ones are found when it lies beyond them.
  std::size_t Bound(const std::vector<Cell>& value, std::size_t fields, bool foldOnly) {
    const auto search = [&] {
      std::size_t lo = 0, hi = order.size();
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Compare(order[mid], value, fields, foldOnly) < 0) lo = mid + 1;
        else hi = mid;
      }
      return lo;
    };
    return OneRead([&] {
      std::size_t at = search();
      if (at == order.size() && !whole) {
        MakeWhole();
        at = search();
      }
      return at;
    });
  }

  // The row's cells into `out`; false when there is no such row. The cells
  // are read over the previous record's, whose strings keep their storage:
  // a scan allocates nothing per record for text that fits.
  bool ReadRow(std::int64_t rowid, const std::vector<FieldDef>& fields, std::vector<Cell>& out) {
    out.resize(fields.size());
    if (readHeld) return ReadRowOnward(rowid, fields, out);
    readRow->BindInt64(1, rowid);
    const auto reset = velk::OnScopeExit([this] { readRow->Reset(); });  // no read lock left behind
    if (!readRow->Step()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) ReadCell(*readRow, static_cast<int>(i), fields[i].type, out[i]);
    return true;
  }

  // ReadRow inside a held read: one step when the row is the next in rowid
  // order, else the statement put at the row.
  bool ReadRowOnward(std::int64_t rowid, const std::vector<FieldDef>& fields, std::vector<Cell>& out) {
    if (onRow && onRowid < rowid) {
      onRow = false;
      if (readOnward->Step()) {  // at the end the statement is reset
        onRow = true;
        onRowid = readOnward->Int64(0);
      }
    }
    if (!onRow || onRowid != rowid) {
      LeaveRow();
      readOnward->BindInt64(1, rowid);
      if (!readOnward->Step()) return false;
      onRow = true;
      onRowid = readOnward->Int64(0);
      if (onRowid != rowid) return false;
    }
    versionHeld = true;
    for (std::size_t i = 0; i < fields.size(); ++i)
      ReadCell(*readOnward, static_cast<int>(i) + 1, fields[i].type, out[i]);
    return true;
  }

  void LeaveRow() noexcept {
    if (!onRow) return;
    onRow = false;
    readOnward->Reset();
  }

  // Where the row now stands; -1 when it is not there.
  int Find(std::int64_t rowid) const {
    const std::size_t at = order.find(rowid);
    return at == detail::RowidList::npos ? -1 : static_cast<int>(at);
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
    impl->counted = s.counted;
    impl->key.table = detail::QuotedTable(s.table);
    std::string keyColumns;
    for (const std::string& k : def_.key) {
      for (std::size_t i = 0; i < def_.fields.size(); ++i) {
        if (EqualNoCase(def_.fields[i].name, k)) {
          impl->keyFields.push_back(i);
          impl->key.types.push_back(def_.fields[i].type);
          impl->key.columns.push_back(detail::QuoteName(def_.fields[i].name));
          keyColumns += (keyColumns.empty() ? "" : ", ") + impl->key.columns.back();
        }
      }
    }
    const std::string& table = impl->key.table;
    const std::string cols = detail::ColumnList(def_);
    std::string params, sets;
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      params += (i ? ",?" : "?") + n;
      sets += (i ? ", " : "") + detail::QuoteName(def_.fields[i].name) + " = ?" + n;
    }
    const std::string last = std::to_string(def_.fields.size() + 1);
    impl->readRow = std::make_unique<Statement>(*impl->db, "SELECT " + cols + " FROM " + table + " WHERE rowid = ?1");
    impl->readOnward = std::make_unique<Statement>(
        *impl->db, "SELECT rowid, " + cols + " FROM " + table + " WHERE rowid >= ?1 ORDER BY rowid");
    if (!keyColumns.empty())
      impl->readKey = std::make_unique<Statement>(*impl->db, "SELECT " + keyColumns + " FROM " + table + " WHERE rowid = ?1");
    impl->insert = std::make_unique<Statement>(*impl->db, "INSERT INTO " + table + "(" + cols + ") VALUES(" + params + ")");
    impl->update = std::make_unique<Statement>(*impl->db, "UPDATE " + table + " SET " + sets + " WHERE rowid = ?" + last);
    impl->remove = std::make_unique<Statement>(*impl->db, "DELETE FROM " + table + " WHERE rowid = ?1");
    impl->version = std::make_unique<Statement>(*impl->db, "PRAGMA data_version");
    // Only the first rows in key order: a navigation that reaches past them
    // reads the whole order then, so a large table opens at the cost of a
    // small one.
    impl->Load(true);
  } catch (const SqliteError& e) {
    FailOp(kOpen, Cause(e, folder_));
  }
  impl_ = std::move(impl);
  return def_.fields;
}

void Table::DoClose() { impl_.reset(); }

bool Table::ReadOrderAhead(std::size_t rows) {
  // Not inside a transaction of the program's: its writes find the whole
  // order themselves.
  if (!impl_ || impl_->whole || impl_->reload || impl_->db->InTransaction()) return false;
  try {
    impl_->OneRead([&] { impl_->ReadAhead(rows); });
  } catch (const SqliteError& e) {
    impl_->ahead.reset();
    FailOp(kRead, Cause(e, folder_));
  }
  return !impl_->whole && !impl_->reload;
}

int Table::DoRowCount() const { return impl_ ? static_cast<int>(impl_->Count()) : 0; }

void Table::DoReadRow(int pos, std::vector<Cell>& out) {
  try {
    if (!impl_->ReadRow(impl_->RowidAt(static_cast<std::size_t>(pos)), def_.fields, out))
      out.assign(def_.fields.size(), Cell{});
  } catch (const SqliteError& e) {
    out.assign(def_.fields.size(), Cell{});
    FailOp(kRead, Cause(e, folder_));
  }
}

Cell Table::DoReadCell(int pos, std::size_t field) {
  if (!impl_->readHeld) return DataSet::DoReadCell(pos, field);
  try {
    const std::int64_t rowid = impl_->RowidAt(static_cast<std::size_t>(pos));
    if (!impl_->cellsHeld || impl_->cellsRowid != rowid) {
      impl_->cellsHeld = false;
      if (!impl_->ReadRow(rowid, def_.fields, impl_->cells)) impl_->cells.assign(def_.fields.size(), Cell{});
      impl_->cellsRowid = rowid;
      impl_->cellsHeld = true;
    }
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
  return impl_->cells[field];
}

// SQLite looks for the text (instr on the UTF-8 it stores: the same hits as
// a search of the Windows-1252 text for every character the program writes)
// and only the rows holding it are read. That walks the rows in rowid order,
// which is the table's order whenever its rowids stand in order, as tables
// are made and packed; otherwise the rows are read one by one.
bool Table::DoScanForText(std::size_t field, std::string_view text, const RowHandler& row) {
  try {
    impl_->MakeWhole();
    const detail::RowidList& order = impl_->order;
    for (std::size_t i = 1; i < order.size(); ++i)
      if (order[i - 1] >= order[i]) return false;
    impl_->LeaveRow();  // the statement walking the rows is not needed meanwhile
    Statement hits(*impl_->db, "SELECT rowid, " + detail::ColumnList(def_) + " FROM " + impl_->key.table +
                                   " WHERE instr(" + detail::QuoteName(def_.fields[field].name) +
                                   ", ?1) > 0 ORDER BY rowid");
    hits.BindText(1, Cp1252ToUtf8(text));
    std::vector<Cell> cells(def_.fields.size());
    std::size_t at = 0;
    while (hits.Step()) {
      const std::int64_t rowid = hits.Int64(0);
      while (at < order.size() && order[at] < rowid) ++at;
      if (at == order.size()) break;
      if (order[at] != rowid) continue;  // not among the rows when the order was read
      cells.resize(def_.fields.size());
      for (std::size_t i = 0; i < def_.fields.size(); ++i)
        detail::ReadCell(hits, static_cast<int>(i) + 1, def_.fields[i].type, cells[i]);
      row(static_cast<int>(at), cells);
    }
    return true;
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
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
      Statement st(*impl_->db, "SELECT rowid FROM " + impl_->key.table + " WHERE " + col + " = ?1");
      st.BindDouble(1, *v);
      while (st.Step()) hits.insert(st.Int64(0));
    } else {
      Statement st(*impl_->db, "SELECT rowid FROM " + impl_->key.table + " WHERE " + col + " = ?1 COLLATE VELK_NOCASE");
      st.BindText(1, Cp1252ToUtf8(value));
      while (st.Step()) hits.insert(st.Int64(0));
    }
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
  }
  if (hits.empty()) return -1;
  try {
    for (;;) {
      for (std::size_t i = 0; i < impl_->order.size(); ++i)
        if (hits.count(impl_->order[i])) return static_cast<int>(i);
      if (impl_->whole) return -1;
      impl_->MakeWhole();
    }
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
  }
}

bool Table::DoSync(int& pos) {
  try {
    const bool unsorted = impl_->unsorted && !impl_->reload;
    if (!unsorted && !impl_->reload && impl_->VersionUnchanged()) return false;
    const std::int64_t current =
        pos >= 0 && pos < static_cast<int>(impl_->order.size()) ? impl_->order[static_cast<std::size_t>(pos)] : -1;
    // Appended records are put in place by reading the whole order again;
    // rows changed elsewhere, by finding the first rows again (and the
    // whole order only when the current record is not among them).
    impl_->Load(!unsorted);
    int at = impl_->Find(current);
    if (at < 0 && current >= 0 && !impl_->whole) {
      impl_->MakeWhole();
      at = impl_->Find(current);
    }
    if (at >= 0) pos = at;
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
  return true;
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
  const std::vector<Cell> key = KeyCells(values, impl_->key.types, &problem);
  if (!problem.empty()) FailOp(kSearch, problem);
  return key;
}

bool Table::FindKey(const std::vector<std::string>& values) {
  const std::vector<Cell> key = SearchKey(values);
  try {
    const std::size_t at = impl_->Bound(key, key.size(), false);
    if (at < impl_->order.size() && impl_->Compare(impl_->order[at], key, key.size(), false) == 0) {
      GoTo(static_cast<int>(at));
      return true;
    }
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
  }
  return false;
}

void Table::FindNearest(const std::vector<std::string>& values) {
  const std::vector<Cell> key = SearchKey(values);
  if (impl_->Count() == 0) return;
  int at = 0;
  try {
    // Letter case ignored: "bc547" finds "BC547", the first of the keys that
    // differ from it only in case.
    at = static_cast<int>(impl_->Bound(key, key.size(), true));
  } catch (const SqliteError& e) {
    FailOp(kSearch, Cause(e, folder_));
  }
  if (at == static_cast<int>(impl_->Count())) --at;
  GoTo(at);
}

int Table::DoPost(bool inserting, int pos, const std::vector<Cell>& record, const std::vector<Cell>& asRead) {
  if (readOnly_) FailOp(kPost, kReadOnly);
  impl_->ReleaseRead();
  std::vector<Cell> key;
  for (std::size_t k : impl_->keyFields) key.push_back(record[k]);
  // A bulk append inside a transaction leaves the key check to the unique index.
  const bool bulk = inserting && !key.empty() && impl_->Writing();
  std::int64_t rowid = 0;
  try {
    // Records are placed in the whole order.
    impl_->MakeWhole();
    if (!key.empty() && !bulk) {
      if (impl_->unsorted) {
        int p = pos;
        DoSync(p);
        pos = p;
      }
      const std::size_t at = impl_->Bound(key, key.size(), false);
      if (at < impl_->order.size() && (inserting || static_cast<int>(at) != pos) &&
          impl_->Compare(impl_->order[at], key, key.size(), false) == 0)
        FailOp(kPost, "já existe um registro com a chave " + KeyText(key, impl_->key.types) +
                          ". Use outra chave ou cancele a alteração");
    }
    // Another connection may have written since the rows were read; the
    // order is left as it is until the next move brings it up to date (the
    // data set's position refers to it). A record whose row was renumbered
    // or deleted meanwhile no longer holds what the edit read, so the check
    // below refuses it rather than writing over another record; a key taken
    // meanwhile is refused by the file's unique index.
    if (!inserting) rowid = impl_->order.at(static_cast<std::size_t>(pos));
    const auto write = [&] {
      Statement& st = inserting ? *impl_->insert : *impl_->update;
      for (std::size_t i = 0; i < def_.fields.size(); ++i)
        BindCell(st, static_cast<int>(i + 1), record[i], def_.fields[i].type);
      if (!inserting) st.BindInt64(static_cast<int>(def_.fields.size() + 1), rowid);
      st.Run();
      if (inserting) rowid = impl_->db->LastInsertRowid();
    };
    if (inserting) {
      Atomically(*impl_->db, write);
    } else {
      // The row is read back under the write lock: nothing can change it
      // between the comparison and the write.
      WithWriteLock(*impl_->db, [&] {
        std::vector<Cell> stored;
        if (!impl_->ReadRow(rowid, def_.fields, stored) || stored != asRead) FailRecordChanged(Describe());
        write();
      });
    }
    // The order in memory follows the write.
    auto& order = impl_->order;
    if (bulk) {
      order.push_back(rowid);
      impl_->unsorted = true;
      return static_cast<int>(order.size()) - 1;
    }
    if (!inserting) order.erase(static_cast<std::size_t>(pos));
    std::size_t at;
    if (!key.empty()) at = impl_->Bound(key, key.size(), false);
    else at = inserting ? order.size() : static_cast<std::size_t>(pos);
    order.insert(at, rowid);
    return static_cast<int>(at);
  } catch (const SqliteError& e) {
    FailOp(kPost, Cause(e, folder_));
  }
}

void Table::DoDelete(int pos) {
  impl_->ReleaseRead();
  try {
    impl_->MakeWhole();
    const std::int64_t rowid = impl_->order.at(static_cast<std::size_t>(pos));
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
  impl_->order.erase(static_cast<std::size_t>(pos));
}

void Table::Refresh() {
  RequireActive(kRead);
  CheckBrowseMode();
  impl_->reload = true;
  Sync();
}

bool Table::FollowFile() {
  if (!Active() || GetState() != State::Browse || impl_->db->InTransaction()) return false;
  return Sync();
}

void Table::StartTransaction() {
  RequireActive(kBegin);
  impl_->ReleaseRead();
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
  if (!impl_->Writing()) FailOp(kCommit, kNoTransaction);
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
  if (!impl_->Writing()) FailOp(kRollback, kNoTransaction);
  try {
    impl_->db->Exec("ROLLBACK");
  } catch (const SqliteError& e) {
    FailOp(kRollback, Cause(e, folder_));
  }
  impl_->reload = true;
  Sync();
}

bool Table::InTransaction() const { return impl_ && impl_->Writing(); }

void Table::BeginRead() {
  RequireActive(kRead);
  if (impl_->db->InTransaction()) return;
  try {
    impl_->HoldRead();
  } catch (const SqliteError& e) {
    FailOp(kRead, Cause(e, folder_));
  }
}

void Table::EndRead() noexcept {
  if (impl_) impl_->ReleaseRead();
}

bool Table::DoBeginLook() {
  if (!impl_ || impl_->db->InTransaction()) return false;
  BeginRead();
  return true;
}

void Table::DoEndLook() noexcept { EndRead(); }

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
