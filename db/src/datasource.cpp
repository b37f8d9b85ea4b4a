/*
 * Links observers to one DataSet: a source adds itself to the set's sources_ and passes each of
 * the set's notifications on to every observer attached to it. Observers may come and go during a
 * notification; each is called only while still attached.
 */
#include "velk/db/datasource.h"

#include <algorithm>

#include "velk/db/dataset.h"

namespace velk::db {

DataSource::DataSource(DataSet* dataSet) { SetDataSet(dataSet); }

DataSource::~DataSource() { SetDataSet(nullptr); }

void DataSource::SetDataSet(DataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // A source is in at most one set's list, so it leaves the old one before joining the new.
  if (dataSet_) std::erase(dataSet_->sources_, this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.push_back(this);
  // Observers hear of both data and state on any change of set, including a change to none, which
  // the destructor makes.
  NotifyDataChanged();
  NotifyStateChanged();
}

void DataSource::Attach(DataObserver* observer) {
  // Null and already attached observers are ignored.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DataSource::Detach(DataObserver* observer) { std::erase(observers_, observer); }

namespace {

// Observers may detach (or attach) while being told: iterate over a copy and
// skip the ones that left meanwhile.
template <class Call>
void TellEach(const std::vector<DataObserver*>& observers, Call call) {
  const std::vector<DataObserver*> copy = observers;
  for (DataObserver* o : copy)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) call(*o);
}

}  // namespace

void DataSource::NotifyDataChanged() {
  TellEach(observers_, [](DataObserver& o) { o.DataChanged(); });
}

void DataSource::NotifyRecordChanged(const Field& field) {
  TellEach(observers_, [&](DataObserver& o) { o.RecordChanged(field); });
}

void DataSource::NotifyStateChanged() {
  TellEach(observers_, [](DataObserver& o) { o.StateChanged(); });
}

}  // namespace velk::db
