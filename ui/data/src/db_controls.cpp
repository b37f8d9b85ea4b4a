#include "velk/ui/db_controls.h"

#include "field_text.h"
#include "velk/db/dataset.h"
#include "velk/ui/data_source.h"

namespace velk::ui {

// ---- FieldDataLink ------------------------------------------------------------

FieldDataLink::FieldDataLink(Component& control, std::function<void()> show)
    : control_(control), show_(std::move(show)) {}

FieldDataLink::~FieldDataLink() { SetDataSource(nullptr); }

void FieldDataLink::SetDataSource(DataSource* source) {
  if (source == source_) return;
  if (source_) {
    source_->Source().Detach(this);
    control_.RemoveFreeNotification(source_);
  }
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
    source_ = nullptr;
    show_();
  }
}

db::Field* FieldDataLink::CurrentField() const {
  db::DataSet* data = source_ ? source_->DataSet() : nullptr;
  if (!data || !data->Active() || field_.empty()) return nullptr;
  if (data->GetState() == db::DataSet::State::Browse && data->RecordCount() == 0) return nullptr;
  return data->FindField(field_);
}

std::string FieldDataLink::Text() const {
  db::Field* field = CurrentField();
  if (!field) return {};
  if (field->IsBlob() || field->Type() == db::FieldType::Alpha) return field->AsBytes();
  return detail::DisplayText(field->Type(), field->AsString());
}

// ---- the controls -------------------------------------------------------------

DBText::DBText(Component* owner, Control* parent)
    : Label(owner, parent), link_(*this, [this] { Label::SetText(link_.Text()); }) {}

void DBText::Notification(Component* component, Operation operation) {
  Label::Notification(component, operation);
  link_.SourceNotification(component, operation);
}

DBEdit::DBEdit(Component* owner, Control* parent)
    : Edit(owner, parent), link_(*this, [this] { Edit::SetText(link_.Text()); }) {
  SetReadOnly(true);
}

void DBEdit::Notification(Component* component, Operation operation) {
  Edit::Notification(component, operation);
  link_.SourceNotification(component, operation);
}

namespace {

// The edit control breaks lines only at CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  bool first = true;
  for (const std::string& line : SplitLines(text)) {
    if (!first) out += "\r\n";
    out += line;
    first = false;
  }
  return out;
}

}  // namespace

DBMemo::DBMemo(Component* owner, Control* parent)
    : Memo(owner, parent), link_(*this, [this] { Memo::SetText(WithCrLf(link_.Text())); }) {
  SetReadOnly(true);
}

void DBMemo::Notification(Component* component, Operation operation) {
  Memo::Notification(component, operation);
  link_.SourceNotification(component, operation);
}

}  // namespace velk::ui
