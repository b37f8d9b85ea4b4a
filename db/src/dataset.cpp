/*
 * Keeps a cursor over rows held by a subclass's storage, reached through the Do* hooks, along with
 * a one-row buffer of cells for the current row and a state of Inactive, Browse, Edit or Insert.
 * Moves first leave editing (CheckBrowseMode posts or cancels), then, inside a Look, resync rows
 * with DoSync, set pos_ and reread the buffer; only after the look ends are sources told and the
 * after-scroll callback fired. Edit and Append keep the buffer in saved_ (and asRead_ for Edit),
 * Field setters write through StoreCell, Post passes buffer and asRead_ to DoPost, and Cancel puts
 * saved_ back. Sources are walked over a copy of sources_, so one that leaves the list during a
 * call does not disturb the loop.
 */
#include "velk/db/dataset.h"

#include <algorithm>

#include "messages.h"
#include "text.h"
#include "velk/text_case.h"
#include "velk/db/datasource.h"
#include "velk/db/error.h"

namespace velk::db {

using namespace detail::action;

// A move's reads in one look at the storage (DoBeginLook), ended however
// the scope ends.
class DataSet::Look {
 public:
  // began_ keeps what DoBeginLook returned, and only a look that began is ended.
  explicit Look(DataSet& set) : set_(set), began_(set.DoBeginLook()) {}
  ~Look() {
    if (began_) set_.DoEndLook();
  }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;

 private:
  DataSet& set_;
  bool began_;
};

DataSet::~DataSet() {
  // Subclasses close in their destructors (DoClose is theirs); here only the
  // data sources are let go.
  for (DataSource* s : sources_) s->Forget();
}

void DataSet::Open() {
  if (Active()) return;
  std::vector<FieldDef> defs = DoOpen();
  fields_.clear();
  fields_.reserve(defs.size());
  // Each field gets its position i, which ScanForText checks against FieldAt to tell whether a
  // field belongs to this set.
  for (std::size_t i = 0; i < defs.size(); ++i) fields_.emplace_back(*this, i, std::move(defs[i]));
  // The buffer is sized to the new fields before ReadCurrent fills it.
  buffer_.assign(fields_.size(), Cell{});
  modified_ = false;
  const int count = DoRowCount();
  // With no rows, pos_ is -1 and eof_ is set, so ReadCurrent leaves the buffer as blank cells;
  // bof_ is set in either case.
  pos_ = count > 0 ? 0 : -1;
  bof_ = true;
  eof_ = count == 0;
  state_ = State::Browse;
  ReadCurrent();
  // Sources hear of the state change first, then of the data, then the callback runs.
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->NotifyStateChanged();
  NotifyDataChanged();
  FireAfterScroll();
}

void DataSet::Close() {
  if (!Active()) return;
  DoClose();
  state_ = State::Inactive;
  fields_.clear();
  buffer_.clear();
  saved_.clear();
  asRead_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  modified_ = false;
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->NotifyStateChanged();
  NotifyDataChanged();
}

int DataSet::RecordCount() const { return Active() ? DoRowCount() : 0; }

int DataSet::RecNo() const {
  // The number is 1-based; it is 0 in Insert or Inactive, and also in Browse on an empty set,
  // where pos_ is -1.
  return state_ == State::Browse || state_ == State::Edit ? pos_ + 1 : 0;
}

void DataSet::First() {
  RequireActive(kMove);
  CheckBrowseMode();
  {
    const Look look(*this);
    // Rows changed in storage are picked up before counting, so the count and the row read agree.
    SyncRows();
    const int count = DoRowCount();
    pos_ = count > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count == 0;
    ReadCurrent();
  }
  NotifyDataChanged();
  FireAfterScroll();
}

void DataSet::Last() {
  RequireActive(kMove);
  CheckBrowseMode();
  {
    const Look look(*this);
    SyncRows();
    // With 0 rows this leaves pos_ at -1 with both ends reached and a blank buffer.
    StandOnLast(DoRowCount());
  }
  NotifyDataChanged();
  FireAfterScroll();
}

// Row `pos` current, read, neither end reached.
void DataSet::StandOn(int pos) {
  pos_ = pos;
  bof_ = eof_ = false;
  ReadCurrent();
}

// The last of `count` rows current, and the end reached.
void DataSet::StandOnLast(int count) {
  // For example, 5 rows give pos_ 4 with bof_ false, and 0 rows give pos_ -1 with bof_ true.
  pos_ = count - 1;
  eof_ = true;
  bof_ = count == 0;
  ReadCurrent();
}

void DataSet::Next() { Step(+1); }

void DataSet::Prior() { Step(-1); }

// Next (+1) or Prior (-1): at the end (or the start) only the flag is set.
void DataSet::Step(int by) {
  RequireActive(kMove);
  CheckBrowseMode();
  bool changed = false, moved = false;
  {
    const Look look(*this);
    changed = SyncRows();
    const int to = pos_ + by;
    // Example: on pos_ 4 of 5 rows, Next tries 5, which is out of range, so only eof_ is set; pos_
    // and the buffer stay, and no scroll callback runs.
    moved = to >= 0 && to < DoRowCount();
    if (moved) {
      StandOn(to);
    } else if (by > 0) {
      eof_ = true;
    } else {
      bof_ = true;
    }
  }
  // Sources are still told when only the sync changed the rows.
  if (moved || changed) NotifyDataChanged();
  if (moved) FireAfterScroll();
}

void DataSet::MoveTo(int recNo) {
  RequireActive(kMove);
  CheckBrowseMode();
  bool changed = false, moved = false;
  int count = 0;
  {
    const Look look(*this);
    changed = SyncRows();
    count = DoRowCount();
    // Asking for the record already current is not a move, so no callback runs for it.
    moved = recNo >= 1 && recNo <= count && recNo - 1 != pos_;
    if (moved) StandOn(recNo - 1);
  }
  // Rows changed by others are shown even when the record asked for is not there.
  if (moved || changed) NotifyDataChanged();
  // The range is checked against the count taken under the look, after sources have been told.
  if (recNo < 1 || recNo > count)
    FailOp(kMove, "o registro " + std::to_string(recNo) + " não existe (há " + std::to_string(count) +
                      " registros)");
  if (moved) FireAfterScroll();
}

// Calls `hit` once for each row whose text field contains `text`, with that row in the buffer and
// pos_ on it; afterwards the last row is current.
void DataSet::ScanForText(const Field& field, std::string_view text, const std::function<void()>& hit) {
  RequireActive(kSearch);
  const std::size_t index = field.Index();
  // FieldAt also throws when the index is out of range.
  if (&FieldAt(index) != &field) FailOp(kSearch, "o campo não é deste conjunto de dados");
  const FieldType type = field.Type();
  if (type != FieldType::Alpha && type != FieldType::Memo)
    FailOp(kSearch, "o campo \"" + field.Name() + "\" não é de texto");
  CheckBrowseMode();
  {
    const Look look(*this);
    SyncRows();
    const int count = DoRowCount();
    const auto visit = [&](int pos, std::vector<Cell>& cells) {
      pos_ = pos;
      bof_ = eof_ = false;
      // Swapping lends the row to the buffer for `hit`; the old buffer cells come back in `cells`,
      // which DoReadRow then refills for the next row.
      buffer_.swap(cells);
      hit();
    };
    // DoScanForText returning true means the storage did the scan; otherwise every row is read and
    // searched by plain byte find, which is case-sensitive. Empty text visits nothing.
    if (!text.empty() && !DoScanForText(index, text, visit)) {
      std::vector<Cell> cells;
      for (int pos = 0; pos < count; ++pos) {
        DoReadRow(pos, cells);
        if (cells[index].bytes.find(text) != std::string::npos) visit(pos, cells);
      }
    }
    // Whatever `hit` saw in the buffer is replaced by the last row.
    StandOnLast(count);
  }
  NotifyDataChanged();
  FireAfterScroll();
}

// There is no range check here: Locate only passes a position DoLocate found.
void DataSet::GoTo(int pos) {
  StandOn(pos);
  NotifyDataChanged();
  FireAfterScroll();
}

bool DataSet::Locate(std::string_view fieldName, std::string_view value) {
  RequireActive(kSearch);
  const std::size_t index = IndexOf(fieldName);
  if (index == std::string::npos) FailOp(kSearch, "não há campo \"" + std::string(fieldName) + "\"");
  CheckBrowseMode();
  // Sync tells sources about changed rows even when nothing is then found.
  Sync();
  const int pos = DoLocate(index, value);
  if (pos < 0) return false;
  GoTo(pos);
  return true;
}

// Default search: reads each row in turn and returns the first match, or -1. Numeric fields
// compare as numbers, so "10" matches 10.0; other fields compare the whole text without case; Blob
// fields are refused.
int DataSet::DoLocate(std::size_t field, std::string_view value) {
  const FieldType type = fields_[field].Type();
  if (type == FieldType::Blob) FailOp(kSearch, detail::BlobNotSearched(fields_[field].Name()));
  std::optional<double> number;
  if (IsNumeric(type)) {
    number = detail::ParseNumber(value);
    if (!number)
      FailOp(kSearch, detail::NotANumber(fields_[field].Name(), value));
  }
  const int count = DoRowCount();
  for (int i = 0; i < count; ++i) {
    // DoReadCell reads a whole row to give one cell.
    const Cell cell = DoReadCell(i, field);
    const bool match = number ? cell.number == *number : EqualNoCase(cell.bytes, value);
    if (match) return i;
  }
  return -1;
}

Field& DataSet::FieldAt(std::size_t index) {
  RequireActive(kUseField);
  if (index >= fields_.size())
    FailOp(kUseField, "não há campo número " + std::to_string(index) + " (há " + std::to_string(fields_.size()) +
                          " campos)");
  return fields_[index];
}

Field& DataSet::FieldByName(std::string_view name) {
  RequireActive(kUseField);
  const std::size_t index = IndexOf(name);
  if (index == std::string::npos) FailOp(kUseField, "não há campo \"" + std::string(name) + "\"");
  return fields_[index];
}

// No active check: a closed set has no fields, so this gives null.
Field* DataSet::FindField(std::string_view name) {
  const std::size_t index = IndexOf(name);
  return index == std::string::npos ? nullptr : &fields_[index];
}

std::size_t DataSet::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualNoCase(fields_[i].Name(), name)) return i;
  return std::string::npos;
}

std::string DataSet::ValueAt(int recNo, std::size_t fieldIndex) {
  RequireActive("ler um valor da");
  const int count = DoRowCount();
  if (recNo < 1 || recNo > count || fieldIndex >= fields_.size())
    FailOp("ler um valor da", "não há campo " + std::to_string(fieldIndex) + " no registro " + std::to_string(recNo));
  // Only in Browse is the buffer the stored row; in Edit it may hold unposted changes, so the
  // storage is read.
  if (recNo - 1 == pos_ && state_ == State::Browse)
    return detail::CellToString(buffer_[fieldIndex], fields_[fieldIndex].Type());
  return detail::CellToString(DoReadCell(recNo - 1, fieldIndex), fields_[fieldIndex].Type());
}

Cell DataSet::DoReadCell(int pos, std::size_t field) {
  std::vector<Cell> row;
  DoReadRow(pos, row);
  return std::move(row[field]);
}

void DataSet::Edit() {
  RequireActive(kEdit);
  // Calling Edit again while editing or inserting keeps the changes made so far.
  if (state_ == State::Edit || state_ == State::Insert) return;
  if (DoReadOnly()) FailOp(kEdit, kReadOnly);
  // Sync may move pos_ or empty the set, hence the check after it.
  Sync();
  if (pos_ < 0) FailOp(kEdit, "não há registro para alterar");
  // saved_ is what Cancel restores; asRead_ is the row as read, handed to DoPost.
  saved_ = buffer_;
  asRead_ = buffer_;
  modified_ = false;
  SetState(State::Edit);
}

void DataSet::EditFrom(std::vector<Cell> asRead) {
  RequireActive(kEdit);
  if (asRead.size() != fields_.size())
    FailOp(kEdit, "o registro lido tem " + std::to_string(asRead.size()) + " campos, e a tabela tem " +
                      std::to_string(fields_.size()));
  if (state_ == State::Insert) FailOp(kEdit, "há uma inclusão em andamento");
  // If already in Edit, Edit returns at once and only asRead_ is replaced.
  Edit();
  asRead_ = std::move(asRead);
}

void DataSet::Append() {
  RequireActive(kAppend);
  if (DoReadOnly()) FailOp(kAppend, kReadOnly);
  CheckBrowseMode();
  // pos_ is left where it was, so Cancel can put the current row back.
  saved_ = buffer_;
  buffer_.assign(fields_.size(), Cell{});
  modified_ = false;
  SetState(State::Insert);
  NotifyDataChanged();
  FireAfterScroll();
}

void DataSet::Post() {
  RequireActive(kPost);
  if (state_ != State::Edit && state_ != State::Insert) FailOp(kPost, kNotEditing);
  // On failure the state, the buffer and the storage stay as they were, so
  // the caller can correct the record or cancel.
  const bool inserting = state_ == State::Insert;
  // An insert passes no as-read cells; DoPost returns the position the record now has.
  pos_ = DoPost(inserting, pos_, buffer_, inserting ? std::vector<Cell>{} : asRead_);
  saved_.clear();
  asRead_.clear();
  modified_ = false;
  bof_ = eof_ = false;
  state_ = State::Browse;
  // The buffer is reread from storage, so it shows the record as stored.
  ReadCurrent();
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->NotifyStateChanged();
  NotifyDataChanged();
}

void DataSet::Cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  const bool wasInsert = state_ == State::Insert;
  // Append never moved pos_, so the restored buffer matches pos_ again.
  buffer_ = saved_;
  saved_.clear();
  asRead_.clear();
  modified_ = false;
  SetState(State::Browse);
  NotifyDataChanged();
  // Only leaving an insert changes which row is shown, hence the callback.
  if (wasInsert) FireAfterScroll();
}

void DataSet::Delete() {
  RequireActive(kDelete);
  if (state_ == State::Insert) {
    // Deleting during an insert just drops the new record.
    Cancel();
    return;
  }
  if (DoReadOnly()) FailOp(kDelete, kReadOnly);
  // Unposted changes to the record being edited are dropped before it is deleted.
  if (state_ == State::Edit) Cancel();
  Sync();
  if (pos_ < 0) FailOp(kDelete, "não há registro para excluir");
  DoDelete(pos_);
  const int count = DoRowCount();
  // Example: deleting pos 2 of 3 rows leaves 2 rows and pos_ 1; deleting the only row leaves pos_
  // -1 with both ends reached.
  pos_ = std::min(pos_, count - 1);
  eof_ = bof_ = count == 0;
  ReadCurrent();
  NotifyDataChanged();
  FireAfterScroll();
}

// Defaults for storage that cannot write: both throw as read-only.
int DataSet::DoPost(bool, int, const std::vector<Cell>&, const std::vector<Cell>&) { FailOp(kPost, kReadOnly); }

void DataSet::DoDelete(int) { FailOp(kDelete, kReadOnly); }

void DataSet::CheckBrowseMode() {
  if (state_ == State::Edit || state_ == State::Insert) {
    // A failing Post throws and leaves the set in Edit or Insert.
    if (modified_) Post();
    else Cancel();
  }
}

bool DataSet::Sync() {
  if (!SyncRows()) return false;
  NotifyDataChanged();
  return true;
}

bool DataSet::SyncRows() {
  // Outside Browse the buffer may hold edits, so rows are not resynced.
  if (state_ != State::Browse) return false;
  int pos = pos_;
  if (!DoSync(pos)) return false;
  const int count = DoRowCount();
  // DoSync may change pos; it is clamped to the new count, so position 7 with 5 rows becomes 4.
  pos_ = count == 0 ? -1 : std::clamp(pos, 0, count - 1);
  if (count == 0) eof_ = bof_ = true;
  ReadCurrent();
  return true;
}

void DataSet::RequireActive(std::string_view action) const {
  if (!Active()) FailOp(action, "ela está fechada");
}

// Throws an Error naming this set through Describe.
void DataSet::FailOp(std::string_view action, std::string_view cause) const { Fail(action, Describe(), cause); }

void DataSet::ReadCurrent() {
  if (pos_ >= 0) {
    DoReadRow(pos_, buffer_);
  } else {
    buffer_.assign(fields_.size(), Cell{});
  }
}

void DataSet::SetState(State s) {
  // Setting the same state again tells no source.
  if (s == state_) return;
  state_ = s;
  for (DataSource* src : std::vector<DataSource*>(sources_)) src->NotifyStateChanged();
}

void DataSet::NotifyDataChanged() {
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->NotifyDataChanged();
}

void DataSet::FireAfterScroll() {
  if (afterScroll_) afterScroll_(*this);
}

void DataSet::StoreCell(std::size_t index, Cell value) {
  // Field setters reach here, so every write needs Edit or Insert.
  if (state_ != State::Edit && state_ != State::Insert)
    FailOp(detail::SetFieldAction(fields_[index].Name()), kNotEditing);
  buffer_[index] = std::move(value);
  // modified_ makes CheckBrowseMode post rather than cancel.
  modified_ = true;
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->NotifyRecordChanged(fields_[index]);
}

}  // namespace velk::db
