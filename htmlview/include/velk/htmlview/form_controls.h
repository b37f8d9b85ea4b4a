#pragma once
// HTML forms and their controls, as far as the document model needs them
// now: every control has a fixed size given by its windowed control
// (hidden inputs have none and are never placed); kinds, submission and
// reset come later.
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/platform.h"

namespace velk::htmlview {

class Canvas;
class ThtmlForm;

// The kinds of form control a tag makes (the platform makes their windows).
enum ControlKind : int {
  kEditControl,
  kPasswordControl,
  kButtonControl,
  kRadioControl,
  kCheckBoxControl,
  kHiddenControl,
  kImageInputControl,
  kListBoxControl,
  kComboBoxControl,
  kTextAreaControl,
};
// The kind of control for a tag: INPUT by its TYPE, SELECT by MULTIPLE and
// SIZE, TEXTAREA; -1 for any other tag.
int ControlKindFor(Symbol tag, const TAttributeList& attributes);
class TSectionList;

class TFormControlObj {
 public:
  // VALUE and NAME from the tag. `control` is the windowed control (none for
  // a hidden input); it starts out of sight at y = -400.
  TFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                  std::unique_ptr<PlacedControl> control);
  virtual ~TFormControlObj();
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  // Slot 1: the windowed control the layout places (none for hidden inputs).
  virtual PlacedControl* GetControl() { return TheControl.get(); }
  // Slot 2: back to the initial value.
  virtual void ResetToValue() {}
  // Slot 3: the submission item `index`; false when there are no more.
  virtual bool GetSubmission(int index, std::string& text) { return false; }
  // Slot 4: the size from a drawing surface (fixed for now).
  virtual void SetHeightWidth(Canvas& canvas) {}

  virtual bool IsHiddenInput() const { return false; }

  int Pos;
  TSectionList* ParentSectionList;
  ThtmlForm* MyForm = nullptr;
  std::string Value, Name;
  std::unique_ptr<PlacedControl> TheControl;
  bool ShowIt = false;      // placed by the current paint
  bool OnBaseline = false;  // check boxes and radio buttons sit on the text's baseline
  int Kind = kEditControl;
};

// INPUT TYPE=hidden: a name and value for submission, nothing on the page.
class THiddenFormControlObj : public TFormControlObj {
 public:
  THiddenFormControlObj(TSectionList* document, int position, const TAttributeList& attributes)
      : TFormControlObj(document, position, attributes, nullptr) {}
  bool IsHiddenInput() const override { return true; }
};

// The placed controls of one section (not owned), in position order.
class TFormControlList {
 public:
  void Add(TFormControlObj* control) { Items.push_back(control); }
  TFormControlObj* FindControl(int pos) const;
  // The height of the control at `pos` and its baseline mark; -1 when none.
  int GetHeightAt(int pos, bool& onBaseline) const;
  int GetWidthAt(int pos) const;  // -1 when none
  // Distance from `pos` to the first control at or after it; 9999 when none.
  int NextControlPos(int pos) const;

  std::vector<TFormControlObj*> Items;
};

class ThtmlForm {
 public:
  // METHOD (at most 4 characters, default "Get"), ACTION, TARGET, ENCTYPE.
  ThtmlForm(TSectionList* document, const TAttributeList& attributes);

  // Owns the control; counts it unless it is a hidden input; the document
  // lists it among all its controls.
  TFormControlObj* AddControl(std::unique_ptr<TFormControlObj> control);

  TSectionList* ParentSectionList;
  std::string Method = "Get";
  std::string Action, Target, EncType;
  std::vector<std::unique_ptr<TFormControlObj>> ControlList;
  int NonHiddenCount = 0;
};

}  // namespace velk::htmlview
