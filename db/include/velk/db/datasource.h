#pragma once
// A data source joins a data set to the controls bound to it: each bound
// observer hears when the data or the current record changes, when a field of
// the current record is assigned and when the data set's state changes.
#include <vector>

namespace velk::db {

class DataSet;
class Field;

class DataObserver {
 public:
  virtual ~DataObserver() = default;
  // Opened, closed, scrolled, posted, deleted, refreshed: read everything again.
  virtual void DataChanged() {}
  // A field of the current record was assigned while editing.
  virtual void RecordChanged(const Field& field) {}
  // Inactive / Browse / Edit / Insert changed.
  virtual void StateChanged() {}
};

class DataSource {
 public:
  explicit DataSource(DataSet* dataSet = nullptr);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  void SetDataSet(DataSet* dataSet);
  DataSet* GetDataSet() const { return dataSet_; }

  // Observers are not owned; an observer detaches itself before it dies.
  void Attach(DataObserver* observer);
  void Detach(DataObserver* observer);

 private:
  friend class DataSet;
  void NotifyDataChanged();
  void NotifyRecordChanged(const Field& field);
  void NotifyStateChanged();
  void Forget() { dataSet_ = nullptr; }  // the data set is going away

  DataSet* dataSet_ = nullptr;
  std::vector<DataObserver*> observers_;
};

}  // namespace velk::db
