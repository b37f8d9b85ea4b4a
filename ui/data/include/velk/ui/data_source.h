#pragma once
// DataSource: the component that joins a data set of the data layer to the
// data-aware controls (grids, bound texts, edits and memos). Controls bound
// to it hear of its end through the components' free notification, so a
// data module may be freed before the forms whose controls it feeds.
#include "velk/db/datasource.h"
#include "velk/ui/component.h"

namespace velk::db {
class DataSet;
}

namespace velk::ui {

class DataSource : public Component {
 public:
  explicit DataSource(Component* owner, db::DataSet* dataSet = nullptr);
  ~DataSource() override;

  void SetDataSet(db::DataSet* dataSet) { source_.SetDataSet(dataSet); }
  db::DataSet* DataSet() const { return source_.GetDataSet(); }
  // The data layer's source, where controls attach as observers.
  db::DataSource& Source() { return source_; }

  const char* ClassName() const override { return "DataSource"; }

 private:
  db::DataSource source_;
};

}  // namespace velk::ui
