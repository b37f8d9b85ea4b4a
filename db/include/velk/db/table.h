#pragma once
// A table: one SQLite file per table, "<folder>/Transistores.db" holding the
// SQLite table "Transistores" and the table's layout, key and password.
// Records are in key order (alphanumeric keys case-insensitive in
// Windows-1252, ties broken by the bytes); a table without a key keeps the
// order in which records were added.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/db/dataset.h"
#include "velk/db/error.h"

namespace velk::db {

class Table : public DataSet {
 public:
  explicit Table(Session& session);
  ~Table() override;

  // Set while closed. The file is found in the folder with its letter case
  // ignored ("reparos.db" opens "Reparos.db").
  void SetDatabaseFolder(std::string folder);
  const std::string& DatabaseFolder() const { return folder_; }
  void SetTableName(std::string fileName);  // "Transistores.db"
  const std::string& TableName() const { return name_; }
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  // Holds the file's lock from the first read until Close.
  void SetExclusive(bool exclusive);

  // Creates the table file (replacing an existing one) with the layout and,
  // when the password is not empty, protected by it. The table stays closed.
  // The new file is built beside the old one and then moved over it: when
  // anything fails, the old table is left whole.
  void CreateTable(const TableDef& def, std::string_view password = {});

  // Key searches on the first values.size() key fields (text values are
  // converted to the fields' types). FindKey moves to the record whose key
  // fields equal the values exactly and returns true, or returns false
  // without moving. FindNearest moves to the first record whose key is at or
  // after the values, or to the last record when every key is before them.
  bool FindKey(const std::vector<std::string>& values);
  void FindNearest(const std::vector<std::string>& values);

  // A large table opens knowing only its first rows in key order, and finds
  // the rest when a move or a search first reaches past them, in one go.
  // Called while the program is idle, this finds the rest ahead of need, up
  // to `rows` rows a call, holding nothing between calls; true while there
  // is more to read. A write by another program in between ends it until
  // the table has read the file again.
  bool ReadOrderAhead(std::size_t rows);

  // Reads the rows again (Sync does this by itself when another connection
  // wrote to the file).
  void Refresh();
  // Reads the rows again only when another connection wrote to the file
  // since they were read, and only at rest (browsing, no transaction, no
  // held read); true when it did. The current record stays where it stood
  // while it is still there; the data sources are told, and AfterScroll
  // does not run (the record shown elsewhere is not replaced).
  bool FollowFile();

  // Groups several posts into one transaction (each post still succeeds or
  // fails whole). Rollback drops every post since StartTransaction.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // A scan of many records: from BeginRead to EndRead the file's read lock
  // is taken once, instead of once for every record read (and no other
  // connection writes in between). Nothing happens inside a transaction; a
  // post, a delete or a transaction started in between ends the read first.
  // EndRead does not throw: releasing a lock that only read has nothing to
  // report.
  void BeginRead();
  void EndRead() noexcept;

  const TableDef& Definition() const { return def_; }
  std::string Describe() const override { return TableSubject(name_); }

 protected:
  std::vector<FieldDef> DoOpen() override;
  void DoClose() override;
  int DoRowCount() const override;
  void DoReadRow(int pos, std::vector<Cell>& out) override;
  Cell DoReadCell(int pos, std::size_t field) override;
  bool DoScanForText(std::size_t field, std::string_view text, const RowHandler& row) override;
  int DoLocate(std::size_t field, std::string_view value) override;
  bool DoSync(int& pos) override;
  bool DoBeginLook() override;
  void DoEndLook() noexcept override;
  int DoPost(bool inserting, int pos, const std::vector<Cell>& record, const std::vector<Cell>& asRead) override;
  void DoDelete(int pos) override;
  bool DoReadOnly() const override { return readOnly_; }

 private:
  struct Impl;
  void RequireClosed(std::string_view action) const;
  // The checks every key search makes, then `values` as key cells.
  std::vector<Cell> SearchKey(const std::vector<std::string>& values);

  std::string folder_;
  std::string name_;
  bool readOnly_ = false;
  bool exclusive_ = false;
  TableDef def_;
  std::unique_ptr<Impl> impl_;
};

// A table's BeginRead for the life of a scope: EndRead when it ends, however
// it ends.
class ScopedRead {
 public:
  explicit ScopedRead(Table& table) : table_(table) { table_.BeginRead(); }
  ~ScopedRead() { table_.EndRead(); }
  ScopedRead(const ScopedRead&) = delete;
  ScopedRead& operator=(const ScopedRead&) = delete;

 private:
  Table& table_;
};

// Rebuilds the table file without the space of deleted records. The table
// must not be open anywhere; a protected table needs its password in the
// session (the password request is raised as for Open).
void PackTable(Session& session, const std::string& folder, const std::string& fileName);

// The files a table is kept in, as named in its folder: what a backup
// copies and an installer ships. One file per table ("Reparos.db"); a
// journal beside it exists only while a write is under way.
std::vector<std::string> TableFiles(const std::string& fileName);

}  // namespace velk::db
