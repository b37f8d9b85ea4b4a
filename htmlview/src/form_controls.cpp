/*
 * Maps form tags to control kinds and keeps the per-form bookkeeping that ties controls to their
 * windows and document. A TFormControlObj reads VALUE, NAME and ONCLICK, owns its PlacedControl
 * and forwards the window's focus changes to the document. ThtmlForm owns its controls, also lists
 * each one in the document's FormControls and counts the non-hidden ones. On submit it collects
 * every control's name=value items and hands them, with ACTION, TARGET, ENCTYPE and METHOD, to
 * OnFormSubmit. TFormControlList answers layout queries by a control's text position.
 */
#include "velk/htmlview/form_controls.h"

#include <algorithm>

#include "velk/htmlview/section_list.h"
#include "velk/text_case.h"

namespace velk::htmlview {

int ControlKindFor(Symbol tag, const TAttributeList& attributes) {
  switch (tag) {
    case InputSy: {
      std::string type;
      // TYPE is cut to 20 characters and lower-cased before matching, so "Submit" and "SUBMIT"
      // both give a button.
      if (const TAttribute* a = attributes.FindAttribute(TypeSy)) type = a->Text.substr(0, 20);
      type = LowerAscii(type);
      if (type == "password") return kPasswordControl;
      if (type == "submit" || type == "reset" || type == "button") return kButtonControl;
      if (type == "radio") return kRadioControl;
      if (type == "checkbox") return kCheckBoxControl;
      if (type == "hidden") return kHiddenControl;
      if (type == "image") return kImageInputControl;
      return kEditControl;  // "text", any other TYPE, or none
    }
    case SelectSy: {
      const TAttribute* size = attributes.FindAttribute(SizeSy);
      // MULTIPLE, or a SIZE above 1, makes a list box. SIZE 1 or no SIZE gives a combo box.
      if (attributes.FindAttribute(MultipleSy) || (size && size->Value > 1)) return kListBoxControl;
      return kComboBoxControl;
    }
    case TextAreaSy:
      return kTextAreaControl;
    default:
      // Tags that are not form controls give -1, and MakeFormControl then makes no object.
      return -1;
  }
}

TFormControlObj::TFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                                 std::unique_ptr<PlacedControl> control)
    : Pos(position), ParentSectionList(document), TheControl(std::move(control)) {
  if (const TAttribute* a = attributes.FindAttribute(ValueSy)) Value = a->Text;
  if (const TAttribute* a = attributes.FindAttribute(NameSy)) Name = a->Text;
  if (const TAttribute* a = attributes.FindAttribute(OnClickSy)) OnClickText = a->Text;
  // Out of sight until a paint places it.
  if (TheControl) TheControl->SetBounds(TheControl->Left(), -400, TheControl->Width(), TheControl->Height());
}

// With no document no window is requested, so Window stays null and the control works from its
// attribute values alone.
TFormControlObj::TFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                                 const FormWindowRequest& request)
    : TFormControlObj(document, position, attributes,
                      document ? document->Platform().CreateFormWindow(request) : nullptr) {
  Window = static_cast<FormWindow*>(TheControl.get());
  if (!Window) return;
  // These handlers capture this, which is why the destructor clears them before the object goes.
  Window->OnEnter = [this] {
    if (ParentSectionList) ParentSectionList->ControlEntered(*this);
  };
  Window->OnExit = [this] {
    if (ParentSectionList) ParentSectionList->ControlExited();
  };
}

TFormControlObj::~TFormControlObj() {
  // The window may still report a focus change while it goes.
  if (Window) Window->OnEnter = Window->OnExit = nullptr;
}

void TFormControlObj::FireObjectClick() {
  // The handler gets the ONCLICK text. It may rebuild the document, which is why Clicked compares
  // Generation afterwards.
  if (ParentSectionList && ParentSectionList->OnObjectClick) ParentSectionList->OnObjectClick(this, OnClickText);
}

TFormControlObj* TFormControlList::FindControl(int pos) const {
  // Returns the first control at exactly pos, or null if there is none.
  for (TFormControlObj* control : Items)
    if (control->Pos == pos) return control;
  return nullptr;
}

int TFormControlList::GetHeightAt(int pos, bool& onBaseline) const {
  TFormControlObj* control = FindControl(pos);
  // -1 tells the caller there is no sized control at pos, and onBaseline is then left untouched.
  if (!control || !control->GetControl()) return -1;
  onBaseline = control->OnBaseline;
  return control->GetControl()->Height();
}

int TFormControlList::GetWidthAt(int pos) const {
  TFormControlObj* control = FindControl(pos);
  if (!control || !control->GetControl()) return -1;
  return control->GetControl()->Width();
}

int TFormControlList::NextControlPos(int pos) const {
  // With Items in rising Pos order this is the distance to the next control: controls at 5 and 12
  // with pos 7 give 5. 9999 is returned when no control lies at or after pos.
  for (TFormControlObj* control : Items)
    if (control->Pos >= pos) return control->Pos - pos;
  return 9999;
}

ThtmlForm::ThtmlForm(TSectionList* document, const TAttributeList& attributes) : ParentSectionList(document) {
  // METHOD keeps at most its first four characters.
  if (const TAttribute* a = attributes.FindAttribute(MethodSy)) Method = a->Text.substr(0, 4);
  if (const TAttribute* a = attributes.FindAttribute(ActionSy)) Action = a->Text;
  if (const TAttribute* a = attributes.FindAttribute(TargetSy)) Target = a->Text;
  if (const TAttribute* a = attributes.FindAttribute(EncTypeSy)) EncType = a->Text;
}

TFormControlObj* ThtmlForm::AddControl(std::unique_ptr<TFormControlObj> control) {
  if (!control) return nullptr;
  TFormControlObj* added = control.get();
  added->MyForm = this;
  // Hidden inputs are left out of NonHiddenCount, which ControlKeyPress uses to decide whether
  // Enter submits.
  if (!added->IsHiddenInput()) ++NonHiddenCount;
  ControlList.push_back(std::move(control));
  if (ParentSectionList) {
    // The document keeps only a pointer, so RemoveControl must drop it before the owning entry
    // frees the control.
    ParentSectionList->FormControls.push_back(added);
    if (ParentSectionList->OnFormControlAdded) ParentSectionList->OnFormControlAdded(added);
  }
  return added;
}

void ThtmlForm::RemoveControl(TFormControlObj* control) {
  if (ParentSectionList) {
    auto& all = ParentSectionList->FormControls;
    // The document's pointer is removed first, while control still points at a live object.
    all.erase(std::remove(all.begin(), all.end(), control), all.end());
  }
  for (auto it = ControlList.begin(); it != ControlList.end(); ++it)
    if (it->get() == control) {
      if (!control->IsHiddenInput()) --NonHiddenCount;
      // Erasing the unique_ptr destroys the control, so control must not be used after this.
      ControlList.erase(it);
      return;
    }
}

void ThtmlForm::UncheckRadios(const std::string& name, const TFormControlObj* except) {
  // Radios with an empty name form no group and are never unchecked by another radio.
  if (name.empty()) return;
  for (auto& control : ControlList) {
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    // Names match without regard to ASCII case, and except is the radio that was just clicked.
    if (radio && radio != except && EqualNoCaseAscii(radio->Name, name)) radio->SetChecked(false);
  }
}

void ThtmlForm::ResetControls() {
  for (auto& control : ControlList) control->ResetToValue();
}

void ThtmlForm::SubmitTheForm(const std::string& extra) {
  if (!ParentSectionList || !ParentSectionList->OnFormSubmit) return;
  std::vector<std::string> items;
  for (auto& control : ControlList) {
    std::string item;
    // GetSubmission is asked with index 0, 1, ... until it returns false. Each kind fills item per
    // index, and empty items, such as an unselected option, are skipped.
    for (int i = 0; control->GetSubmission(i, item); ++i)
      if (!item.empty()) items.push_back(item);
  }
  // The clicked submit button's own name=value comes last.
  if (!extra.empty()) items.push_back(extra);
  ParentSectionList->OnFormSubmit(Action, Target, EncType, Method, items);
}

void ThtmlForm::ControlKeyPress(char& key, bool textArea) {
  // Only Enter in a single-line control, in a form with exactly one non-hidden control, submits.
  // Text areas keep Enter for new lines.
  if (textArea || key != '\r' || NonHiddenCount != 1) return;
  key = 0;  // taken: the edit would only beep
  SubmitTheForm();
}

}  // namespace velk::htmlview
