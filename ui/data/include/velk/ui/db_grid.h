#pragma once
// DBGrid: a read-only grid on a data source, one row per record, with row
// selection. It is a virtual list view (report mode with owner data): the
// control asks for the cells it paints, so a table of any size opens at
// once. Selecting a row (click or keys) moves the data set to that record;
// moving the data set selects its row. Without titles the grid has no
// title row (the form shows the captions in labels of its own).
#include <string>
#include <vector>

#include "velk/db/datasource.h"
#include "velk/ui/control.h"

namespace velk::ui {

class DataSource;

struct GridColumn {
  std::string field;
  int width = 64;
  std::string title;  // shown only by a grid with titles
};

class DBGrid : public Control, public CellView, private db::DataObserver {
 public:
  DBGrid(Component* owner, Control* parent, bool titles = false);
  ~DBGrid() override;

  void SetDataSource(DataSource* source);
  DataSource* GetDataSource() const { return source_; }

  void AddColumn(std::string field, int width, std::string title = {});
  // Between these the list neither lays itself out nor paints: setting up
  // its columns and bounds then costs one layout instead of one per change.
  // They nest. A new grid is in the same state until it is first painted: a
  // grid built, filled and refilled on a page not shown yet lays itself out
  // once, when the page is first shown.
  void BeginUpdate();
  void EndUpdate();
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  const GridColumn& Column(int index) const { return columns_.at(static_cast<size_t>(index)); }
  bool Titles() const { return titles_; }

  // What the control holds and shows (asked of the window itself).
  int RowCount() const override;
  int SelectedRow() const;  // 0-based; -1 when none
  std::string CellText(int row, int column) const override;
  // What a user's click on a row does: selects it, which moves the data set.
  void SelectRowAsUser(int row) override;

  NotifyEvent OnCellClick;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const override;
  const char* ClassName() const override { return "DBGrid"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool NotifyReflected(const NMHDR& header, LRESULT& result) override;
  void Notification(Component* component, Operation operation) override;

 private:
  void DataChanged() override { Refresh(); }
  void StateChanged() override { Refresh(); }
  void RecordChanged(const db::Field&) override;
  void Refresh();
  void SelectCurrent();
  // Takes the selection and the focus off the rows that have them.
  void ClearSelection();
  void SelectRow(int row);
  // Turns the list's layout and painting back on, with the selected row in view.
  void Redraw();
  db::DataSet* ActiveDataSet() const;
  std::string ValueText(int row, int column);

  DataSource* source_ = nullptr;
  std::vector<GridColumn> columns_;
  std::vector<int> fieldIndex_;  // per column; -1 when the data set lacks the field
  bool titles_;
  bool syncing_ = false;  // the program is moving the selection
  // The selected row, followed from the list's change notifications: asking
  // the list (LVM_GETNEXTITEM) walks every row when none is selected.
  int selected_ = -1;
  int focused_ = -1;  // the same for the focused row
  int updating_ = 0;
  bool started_ = false;  // past the state a new grid starts in
};

}  // namespace velk::ui
