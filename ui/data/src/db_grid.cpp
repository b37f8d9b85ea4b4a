#include "velk/ui/db_grid.h"

#include <commctrl.h>

#include <exception>
#include <optional>

#include "field_text.h"
#include "velk/db/dataset.h"
#include "velk/scope_guard.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/data_source.h"

namespace velk::ui {

namespace {

void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMA item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

DBGrid::DBGrid(Component* owner, Control* parent, bool titles) : Control(owner), titles_(titles) {
  InitCommonControlsOnce();
  const DWORD header = titles ? LVS_NOSORTHEADER : LVS_NOCOLUMNHEADER;
  CreateHandle(parent, {.windowClass = WC_LISTVIEWA,
                        .style = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS | header,
                        .exStyle = WS_EX_CLIENTEDGE,
                        .width = 320,
                        .height = 120});
  SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Made hidden and shown once set up: a hidden list lays out its header
  // without asking the window server what to repaint.
  ShowWindow(Handle(), SW_SHOWNA);
}

DBGrid::~DBGrid() { SetDataSource(nullptr); }

void DBGrid::SetDataSource(DataSource* source) {
  if (source == source_) return;
  if (source_) {
    source_->Source().Detach(this);
    RemoveFreeNotification(source_);
  }
  source_ = source;
  if (source_) {
    source_->Source().Attach(this);
    FreeNotification(source_);
  }
  if (Handle()) Refresh();
}

void DBGrid::Notification(Component* component, Operation operation) {
  Control::Notification(component, operation);
  if (operation == Operation::Remove && component == source_) {
    source_ = nullptr;  // its data layer part is gone already
    if (Handle()) Refresh();
  }
}

void DBGrid::AddColumn(std::string field, int width, std::string title) {
  columns_.push_back({std::move(field), width, std::move(title)});
  fieldIndex_.push_back(-1);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.cx = width;
  std::string text = columns_.back().title;
  column.pszText = text.data();
  column.iSubItem = ColumnCount() - 1;
  SendMessageA(Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(ColumnCount() - 1),
               reinterpret_cast<LPARAM>(&column));
  if (source_) Refresh();
}

void DBGrid::BeginUpdate() {
  if (updating_++ == 0 && started_) SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
}

void DBGrid::EndUpdate() {
  if (updating_ == 0 || --updating_ > 0) return;
  if (started_) Redraw();
}

void DBGrid::Redraw() {
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
  // A scroll asked for while the list was not laid out went nowhere.
  if (selected_ >= 0) SendMessageA(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected_), FALSE);
}

LRESULT DBGrid::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // Before its font, columns, bounds and rows: the list lays itself out
      // (and moves its header) again for each of them otherwise.
      const LRESULT result = Control::WndProc(message, wParam, lParam);
      if (result != -1) SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
      return result;
    }
    case WM_PAINT: {
      if (!started_) {
        started_ = true;
        if (updating_ == 0) Redraw();
      }
      // The rows painted are read under one look at the table: one lock of
      // its file for the whole paint, each record read once for its cells.
      std::optional<db::DataSet::Reading> reading;
      if (db::DataSet* data = ActiveDataSet()) {
        try {
          reading.emplace(*data);
        } catch (const std::exception&) {
          // Painted without it: each cell then reads on its own.
        }
      }
      const LRESULT result = Control::WndProc(message, wParam, lParam);
      reading.reset();
      // When the rows on the screen are up to date, for measurements.
      if (velk::TraceEnabled()) velk::Trace("grade-pintada", Name() + " " + std::to_string(velk::TraceMicros()));
      return result;
    }
  }
  return Control::WndProc(message, wParam, lParam);
}

db::DataSet* DBGrid::ActiveDataSet() const {
  db::DataSet* data = source_ ? source_->DataSet() : nullptr;
  return data && data->Active() ? data : nullptr;
}

void DBGrid::Refresh() {
  db::DataSet* data = ActiveDataSet();
  for (size_t i = 0; i < columns_.size(); ++i) {
    db::Field* field = data ? data->FindField(columns_[i].field) : nullptr;
    fieldIndex_[i] = field ? static_cast<int>(field->Index()) : -1;
  }
  const int count = data ? data->RecordCount() : 0;
  const auto sync = Temporarily(syncing_, true);
  if (count != RowCount()) {
    // Nothing stays selected across a new count (nothing the list could keep
    // or drop without telling).
    ClearSelection();
    SendMessageA(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
  }
  // The values may have changed even when the count did not (a post, a
  // reopen). A hidden grid is painted whole when it is shown.
  if (IsWindowVisible(Handle())) InvalidateRect(Handle(), nullptr, FALSE);
  SelectCurrent();
}

void DBGrid::SelectCurrent() {
  db::DataSet* data = ActiveDataSet();
  const int row = data ? data->RecNo() - 1 : -1;
  if (row == selected_) return;
  ClearSelection();
  if (row >= 0 && row < RowCount()) SelectRow(row);
}

void DBGrid::ClearSelection() {
  // Only the rows that have them: clearing every row (item -1) costs time in
  // proportion to the row count.
  const int selected = selected_, focused = focused_;
  if (selected >= 0) SetRowState(Handle(), selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (focused >= 0 && focused != selected) SetRowState(Handle(), focused, 0, LVIS_SELECTED | LVIS_FOCUSED);
  selected_ = focused_ = -1;
}

void DBGrid::SelectRow(int row) {
  SetRowState(Handle(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  selected_ = focused_ = row;
  SendMessageA(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void DBGrid::RecordChanged(const db::Field&) {
  if (selected_ >= 0) SendMessageA(Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(selected_), selected_);
}

int DBGrid::RowCount() const { return static_cast<int>(SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

int DBGrid::SelectedRow() const {
  return static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string DBGrid::CellText(int row, int column) const {
  char text[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  LRESULT length =
      SendMessageA(Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // An owner-data list may hand back its own buffer.
  const char* shown = item.pszText ? item.pszText : text;
  return std::string(shown, static_cast<size_t>(length > 0 ? length : 0));
}

void DBGrid::SelectRowAsUser(int row) {
  if (row < 0 || row >= RowCount()) return;
  ClearSelection();
  SelectRow(row);
}

bool DBGrid::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "rows") value = std::to_string(RowCount());
  else if (property == "selected") value = std::to_string(SelectedRow());
  else if (property == "titles") value = FlagText(titles_);
  else return Control::ReadProperty(property, value);
  return true;
}

bool DBGrid::ReadPropertyRows(std::string_view property, PropertyRows& rows) const {
  if (property != "columns") return Control::ReadPropertyRows(property, rows);
  rows.clear();
  for (const GridColumn& column : columns_) rows.push_back({column.field, std::to_string(column.width), column.title});
  return true;
}

std::string DBGrid::ValueText(int row, int column) {
  db::DataSet* data = ActiveDataSet();
  const int field = column >= 0 && column < ColumnCount() ? fieldIndex_[static_cast<size_t>(column)] : -1;
  if (!data || field < 0 || row < 0 || row >= data->RecordCount()) return {};
  const db::FieldType type = data->FieldAt(static_cast<size_t>(field)).Type();
  return detail::DisplayText(type, data->ValueAt(row + 1, static_cast<size_t>(field)));
}

bool DBGrid::NotifyReflected(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW: {
      auto& info = *reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header));
      if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return true;
      std::string text;
      try {
        text = ValueText(info.item.iItem, info.item.iSubItem);
      } catch (const std::exception&) {
        // A cell that cannot be read shows empty: reporting it from here
        // would open a box at every repaint.
      }
      if (header.code == LVN_GETDISPINFOA) {
        lstrcpynA(info.item.pszText, text.c_str(), info.item.cchTextMax);
      } else {
        auto* wide = reinterpret_cast<WCHAR*>(info.item.pszText);
        int n = MultiByteToWideChar(1252, 0, text.c_str(), -1, wide, info.item.cchTextMax);
        if (n == 0) wide[info.item.cchTextMax - 1] = 0;
      }
      result = 0;
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = *reinterpret_cast<const NMLISTVIEW*>(&header);
      const bool selected = (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
                            !(change.uOldState & LVIS_SELECTED);
      const bool deselected = (change.uChanged & LVIF_STATE) && (change.uOldState & LVIS_SELECTED) &&
                              !(change.uNewState & LVIS_SELECTED);
      // Item -1 stands for every row.
      if (selected && change.iItem >= 0) selected_ = change.iItem;
      else if (deselected && (change.iItem == -1 || change.iItem == selected_)) selected_ = -1;
      if (change.uChanged & LVIF_STATE) {
        if ((change.uNewState & LVIS_FOCUSED) && change.iItem >= 0) focused_ = change.iItem;
        else if ((change.uOldState & LVIS_FOCUSED) && !(change.uNewState & LVIS_FOCUSED) &&
                 (change.iItem == -1 || change.iItem == focused_))
          focused_ = -1;
      }
      db::DataSet* data = ActiveDataSet();
      if (!syncing_ && selected && change.iItem >= 0 && data && change.iItem + 1 != data->RecNo()) {
        data->MoveTo(change.iItem + 1);
      }
      result = 0;
      return true;
    }
    case NM_CLICK:
      Fire(OnCellClick, this);
      result = 0;
      return true;
  }
  return false;
}

}  // namespace velk::ui
