#pragma once
// What tables and queries have in common: a current record, navigation,
// fields by name, editing and the scroll event.
//
// States:
//   Inactive --Open--> Browse --Edit---> Edit   --Post/Cancel--> Browse
//                      Browse --Append-> Insert --Post/Cancel--> Browse
//   any --Close--> Inactive (changes not posted are dropped)
// Moving to another record while in Edit or Insert posts the changes first
// when a field was assigned, and cancels otherwise.
//
// Edit remembers the record as read; Post writes it only while the stored
// record still holds those values, checked inside the write's transaction.
// Another connection (another workbench on the same folder) may have changed
// or deleted it in between: the post is then refused with RecordChanged
// (velk/db/error.h), nothing is written and the data set stays in Edit.
//
// AfterScroll runs after Open, First, Last, Append, Delete, a cancelled
// Append, a successful key search or Locate, and after Next, Prior and MoveTo
// when they changed the current record. An exception thrown by the handler
// reaches the caller of the operation; the data set is consistent by then.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/db/field.h"
#include "velk/db/types.h"

namespace velk::db {

class DataSource;
class Session;

class DataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  using ScrollHandler = std::function<void(DataSet&)>;

  explicit DataSet(Session& session) : session_(&session) {}
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  void Open();
  void Close();
  bool Active() const { return state_ != State::Inactive; }
  State GetState() const { return state_; }

  void First();
  void Last();
  void Next();
  void Prior();
  void MoveTo(int recNo);  // 1-based, as RecNo
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when there is no record or while appending

  // Moves to the first record (in the data set's order) whose field equals
  // the value, letter case ignored. False (and no move) when there is none.
  bool Locate(std::string_view fieldName, std::string_view value);

  std::size_t FieldCount() const { return fields_.size(); }
  Field& FieldAt(std::size_t index);
  Field& FieldByName(std::string_view name);  // letter case ignored
  Field* FindField(std::string_view name);
  // A field of any record as text, without moving (for grids). 1-based.
  std::string ValueAt(int recNo, std::size_t fieldIndex);

  // Goes through the records from the first to the last, in the data set's
  // order, and calls `hit` at each one whose text field holds `text` (as
  // stored, letter case counting; an empty text is held by none), that
  // record current meanwhile. The records that do not hold it may be passed
  // over unread (a data set over a file has the file's engine look). Ends
  // after the last record, as a walk with Next does, and tells the data
  // sources and AfterScroll once, at the end. `hit` reads the record's
  // fields; it neither moves nor writes.
  void ScanForText(const Field& field, std::string_view text, const std::function<void()>& hit);

  void Edit();
  // Edit for a record read earlier, e.g. into a form: `asRead` holds its
  // values then (CurrentValues), and Post compares the stored record with
  // them rather than with the record as it reads now.
  void EditFrom(std::vector<Cell> asRead);
  void Append();
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return modified_; }
  // The current record's values (while editing, as edited so far).
  const std::vector<Cell>& CurrentValues() const { return buffer_; }

  // Reads of many records without a move (a grid painting its rows through
  // ValueAt) under one look at the storage, for the life of the object: a
  // data set over a file locks it once for all of them rather than once a
  // record, and reads a record once however many of its cells are read.
  // Nothing may move, write or end the data set meanwhile.
  class Reading {
   public:
    explicit Reading(DataSet& set) : set_(set), began_(set.Active() && set.DoBeginLook()) {}
    ~Reading() {
      if (began_) set_.DoEndLook();
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    DataSet& set_;
    bool began_;
  };

  void SetAfterScroll(ScrollHandler handler) { afterScroll_ = std::move(handler); }
  Session& GetSession() const { return *session_; }

  // What messages name: `tabela "Estoque.db"`, `consulta "select ..."`
  // (velk/db/error.h).
  virtual std::string Describe() const = 0;

 protected:
  // Opens the storage and returns the field layout; rows are ready after it.
  virtual std::vector<FieldDef> DoOpen() = 0;
  virtual void DoClose() = 0;
  virtual int DoRowCount() const = 0;
  virtual void DoReadRow(int pos, std::vector<Cell>& out) = 0;
  // One cell of a row (grids read cell by cell); the default reads the row.
  virtual Cell DoReadCell(int pos, std::size_t field);
  // For ScanForText: calls `row` with the position and the cells of each row,
  // in order, whose text field holds `text` (not empty), and returns true;
  // false, having called nothing, when the storage cannot look (the rows are
  // then read one by one).
  using RowHandler = std::function<void(int pos, std::vector<Cell>& cells)>;
  virtual bool DoScanForText(std::size_t field, std::string_view text, const RowHandler& row) { return false; }
  // Position (0-based) of the first row whose field equals the value, letter
  // case ignored; -1 if none. The default reads row by row.
  virtual int DoLocate(std::size_t field, std::string_view value);
  // Called before every navigation: when the rows changed under the data set
  // (another connection wrote), brings them up to date, moves `pos` to where
  // the current record now stands and returns true.
  virtual bool DoSync(int& pos) { return false; }
  // Around a move's reads (the check for changes, the new record): a data
  // set over a file may look at it once for all of them. DoBeginLook returns
  // true when it began a look, which DoEndLook then ends; a move tells its
  // data sources and handlers only after the look has ended.
  virtual bool DoBeginLook() { return false; }
  virtual void DoEndLook() noexcept {}
  // Writes the record in one transaction and returns its position; on
  // failure nothing is written and the exception passes on. An edit writes
  // only while the stored row equals `asRead` (empty when inserting).
  virtual int DoPost(bool inserting, int pos, const std::vector<Cell>& record, const std::vector<Cell>& asRead);
  // Deletes the row at pos in one transaction.
  virtual void DoDelete(int pos);
  virtual bool DoReadOnly() const { return true; }

  // For subclasses' searches: makes pos current and runs AfterScroll.
  void GoTo(int pos);
  // Brings pending edits to an end before a search or move.
  void CheckBrowseMode();
  // Runs DoSync and re-reads the current record when it reports a change
  // (the data sources are told); true when the rows had changed.
  bool Sync();
  // Sync without telling the data sources; true when the rows had changed.
  bool SyncRows();
  void RequireActive(std::string_view action) const;
  // Throws Error (velk/db/error.h) with the action and Describe().
  [[noreturn]] void FailOp(std::string_view action, std::string_view cause) const;

 private:
  friend class Field;
  friend class DataSource;

  class Look;
  void Step(int by);
  void ReadCurrent();
  void StandOn(int pos);
  void StandOnLast(int count);
  void SetState(State s);
  void NotifyDataChanged();
  void FireAfterScroll();
  void StoreCell(std::size_t index, Cell value);
  std::size_t IndexOf(std::string_view name) const;  // npos when absent

  Session* session_;
  State state_ = State::Inactive;
  std::vector<Field> fields_;
  std::vector<Cell> buffer_;  // the current record (or the one being edited)
  std::vector<Cell> saved_;   // the record before Edit/Append, for Cancel
  std::vector<Cell> asRead_;  // what the edit started from, for Post's check
  int pos_ = -1;              // 0-based current row; -1 when there is none
  bool eof_ = true;
  bool bof_ = true;
  bool modified_ = false;
  ScrollHandler afterScroll_;
  std::vector<DataSource*> sources_;
};

}  // namespace velk::db
