#include "velk/ui/data_source.h"

namespace velk::ui {

DataSource::DataSource(Component* owner, db::DataSet* dataSet) : Component(owner), source_(dataSet) {}

// Bound controls hear "no data set" while this object is still whole; the
// free notification that follows only makes them drop their pointer.
DataSource::~DataSource() { source_.SetDataSet(nullptr); }

}  // namespace velk::ui
