#pragma once
// Data-aware controls that show one field of the current record of a data
// source: a text (label), an edit and a memo. They follow the record as the
// data set moves and show nothing while it is closed or empty. They only
// show: the workbench edits records through plain edits, so nothing typed
// is written back, and bound edits and memos are read-only.
#include <functional>
#include <string>

#include "velk/db/datasource.h"
#include "velk/db/types.h"
#include "velk/ui/std_controls.h"

namespace velk::db {
class Field;
}

namespace velk::ui {

class DataSource;

// The link from one control to a field: it calls `show` whenever what the
// field shows may have changed (record, data, state, source or field name).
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
  void Leave();

  Component& control_;
  std::function<void()> show_;
  DataSource* source_ = nullptr;
  std::string field_;
};

// A control of class Base that shows one field through its link. A derived
// class says how the field's text shows (ShowField).
template <class Base>
class FieldControl : public Base {
 public:
  void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
  void SetDataField(std::string field) { link_.SetDataField(std::move(field)); }
  FieldDataLink& Link() { return link_; }

  bool ReadProperty(std::string_view property, std::string& value) const override {
    if (property != "datafield") return Base::ReadProperty(property, value);
    value = link_.DataField();
    return true;
  }

 protected:
  FieldControl(Component* owner, Control* parent) : Base(owner, parent), link_(*this, [this] { ShowField(link_.Text()); }) {}
  virtual void ShowField(const std::string& text) = 0;
  void Notification(Component* component, Operation operation) override {
    Base::Notification(component, operation);
    link_.SourceNotification(component, operation);
  }

 private:
  FieldDataLink link_;
};

// A label whose caption is the field.
class DBText : public FieldControl<Label> {
 public:
  DBText(Component* owner, Control* parent) : FieldControl(owner, parent) {}
  const char* ClassName() const override { return "DBText"; }

 protected:
  void ShowField(const std::string& text) override { Label::SetText(text); }
};

// A read-only one-line edit holding the field.
class DBEdit : public FieldControl<Edit> {
 public:
  DBEdit(Component* owner, Control* parent);
  const char* ClassName() const override { return "DBEdit"; }

 protected:
  void ShowField(const std::string& text) override { Edit::SetText(text); }
};

// A read-only memo holding a text or memo field, line by line.
class DBMemo : public FieldControl<Memo> {
 public:
  DBMemo(Component* owner, Control* parent);
  const char* ClassName() const override { return "DBMemo"; }

 protected:
  void ShowField(const std::string& text) override;
};

// Lets the user type no more into `edit` (an edit or a memo) than the field
// stores: an alphanumeric field's declared length (in a memo a line break
// takes two characters, CR LF, as it does when stored); other fields take
// any length. So a text too long is refused as it is typed, not when the
// record is written.
void LimitToField(Edit& edit, const db::FieldDef& field);
// The same for the field of this name in `table` (letter case ignored); a
// name the table lacks is a fault of the program (std::invalid_argument).
void LimitToField(Edit& edit, const db::TableDef& table, std::string_view field);

}  // namespace velk::ui
