#pragma once
// Data-aware controls that show one field of the current record of a data
// source: a text (label), an edit and a memo. They follow the record as the
// data set moves and show nothing while it is closed or empty. They only
// show: the workbench edits records through plain edits, so nothing typed
// is written back, and bound edits and memos are read-only.
#include <functional>
#include <string>

#include "velk/db/datasource.h"
#include "velk/ui/std_controls.h"

namespace velk::db {
class Field;
}

namespace velk::ui {

class DataSource;

// The link from one control to a field; the control calls Show on change.
class FieldDataLink : public db::DataObserver {
 public:
  FieldDataLink(Component& control, std::function<void()> show);
  ~FieldDataLink() override;
  FieldDataLink(const FieldDataLink&) = delete;
  FieldDataLink& operator=(const FieldDataLink&) = delete;

  void SetDataSource(DataSource* source);
  DataSource* GetDataSource() const { return source_; }
  void SetDataField(std::string field);
  const std::string& DataField() const { return field_; }

  // The field of the current record; nullptr while the data set is closed or
  // empty, or has no field of that name.
  db::Field* CurrentField() const;
  // The field as shown: text as stored, numbers with the regional separators.
  std::string Text() const;

  // The control forwards its free notifications here.
  void SourceNotification(Component* component, Operation operation);

  void DataChanged() override { show_(); }
  void RecordChanged(const db::Field&) override { show_(); }
  void StateChanged() override { show_(); }

 private:
  Component& control_;
  std::function<void()> show_;
  DataSource* source_ = nullptr;
  std::string field_;
};

// A label whose caption is the field.
class DBText : public Label {
 public:
  DBText(Component* owner, Control* parent);
  void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
  void SetDataField(std::string field) { link_.SetDataField(std::move(field)); }
  FieldDataLink& Link() { return link_; }
  const char* ClassName() const override { return "DBText"; }

 protected:
  void Notification(Component* component, Operation operation) override;

 private:
  FieldDataLink link_;
};

// A read-only one-line edit holding the field.
class DBEdit : public Edit {
 public:
  DBEdit(Component* owner, Control* parent);
  void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
  void SetDataField(std::string field) { link_.SetDataField(std::move(field)); }
  FieldDataLink& Link() { return link_; }
  const char* ClassName() const override { return "DBEdit"; }

 protected:
  void Notification(Component* component, Operation operation) override;

 private:
  FieldDataLink link_;
};

// A read-only memo holding a text or memo field, line by line.
class DBMemo : public Memo {
 public:
  DBMemo(Component* owner, Control* parent);
  void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
  void SetDataField(std::string field) { link_.SetDataField(std::move(field)); }
  FieldDataLink& Link() { return link_; }
  const char* ClassName() const override { return "DBMemo"; }

 protected:
  void Notification(Component* component, Operation operation) override;

 private:
  FieldDataLink link_;
};

}  // namespace velk::ui
