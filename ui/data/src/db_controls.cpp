/*
 * Ties a control to one field of a data source's data set and tells it when to refresh.
 * FieldDataLink attaches to the source's data layer part and pairs free notifications with it, so
 * the control hears both data changes and the source being freed. Each source or field change
 * calls the `show` callback, which reads Text: empty with no active data set, no field name, or an
 * empty browsed table. DBEdit and DBMemo start read-only. LimitToField caps an edit's length at an
 * Alpha field's declared size.
 */
#include "velk/ui/db_controls.h"

#include <stdexcept>

#include "field_text.h"
#include "velk/db/dataset.h"
#include "velk/ui/data_source.h"

namespace velk::ui {

// ---- FieldDataLink ------------------------------------------------------------

FieldDataLink::FieldDataLink(Component& control, std::function<void()> show)
    : control_(control), show_(std::move(show)) {}

// Shows nothing: the control is going away.
FieldDataLink::~FieldDataLink() { Leave(); }

void FieldDataLink::Leave() {
  if (!source_) return;
  source_->Source().Detach(this);
  control_.RemoveFreeNotification(source_);
  source_ = nullptr;
}

void FieldDataLink::SetDataSource(DataSource* source) {
  if (source == source_) return;
  // Leaving first detaches the old source's observer and free-notification pairing, so the old
  // source never calls back into this link.
  Leave();
  source_ = source;
  if (source_) {
    source_->Source().Attach(this);
    control_.FreeNotification(source_);
  }
  show_();
}

void FieldDataLink::SetDataField(std::string field) {
  field_ = std::move(field);
  show_();
}

void FieldDataLink::SourceNotification(Component* component, Operation operation) {
  // The source is being freed: its data layer part is gone already.
  if (operation == Operation::Remove && component == source_) {
    // No Detach here: the freed source's data layer part no longer exists.
    source_ = nullptr;
    show_();
  }
}

db::Field* FieldDataLink::CurrentField() const {
  db::DataSet* data = source_ ? source_->DataSet() : nullptr;
  if (!data || !data->Active() || field_.empty()) return nullptr;
  // An empty data set in browse mode has no current record to read, so the control shows empty.
  if (data->GetState() == db::DataSet::State::Browse && data->RecordCount() == 0) return nullptr;
  return data->FindField(field_);
}

std::string FieldDataLink::Text() const {
  db::Field* field = CurrentField();
  if (!field) return {};
  // Blob and Alpha fields show their bytes as stored; other types go through DisplayText for
  // regional separators.
  if (field->IsBlob() || field->Type() == db::FieldType::Alpha) return field->AsBytes();
  return detail::DisplayText(field->Type(), field->AsString());
}

// ---- the controls -------------------------------------------------------------

DBEdit::DBEdit(Component* owner, Control* parent) : FieldControl(owner, parent) { SetReadOnly(true); }

DBMemo::DBMemo(Component* owner, Control* parent) : FieldControl(owner, parent) { SetReadOnly(true); }

// The edit control breaks lines only at CR LF.
void DBMemo::ShowField(const std::string& text) { Memo::SetText(CrLfLines(text)); }

// ---- limits -------------------------------------------------------------------

void LimitToField(Edit& edit, const db::FieldDef& field) {
  // Only Alpha fields carry a size to cap; every other type passes 0.
  edit.SetMaxLength(field.type == db::FieldType::Alpha ? field.size : 0);
}

void LimitToField(Edit& edit, const db::TableDef& table, std::string_view field) {
  for (const db::FieldDef& def : table.fields) {
    if (SameName(def.name, field)) {
      LimitToField(edit, def);
      return;
    }
  }
  // Reached only when no field of the table matches the name, letter case ignored.
  throw std::invalid_argument("LimitToField: no field " + std::string(field));
}

}  // namespace velk::ui
