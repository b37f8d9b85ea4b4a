#pragma once
// HTML forms and their controls. A form owns its control objects; each
// control object owns its window (none for hidden and image inputs), so
// freeing the document frees every window exactly once. A submission
// collects plain NAME=VALUE items and hands them to the document's
// receiver; nothing is encoded here.
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/platform.h"

namespace velk::htmlview {

class Canvas;
class ThtmlForm;

// The kinds of form control a tag makes.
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

// Limits on what a page may ask for: a window wider or taller than any
// screen only costs memory.
inline constexpr int kMaxInputSize = 500;   // SIZE of an edit or list box
inline constexpr int kMaxTextAreaRows = 200;
inline constexpr int kMaxTextAreaCols = 500;
inline constexpr std::size_t kMaxOptionText = 80;

class TFormControlObj {
 public:
  // VALUE and NAME from the tag. `control` is the window (none for a hidden
  // input); it starts out of sight at y = -400.
  TFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                  std::unique_ptr<PlacedControl> control);
  virtual ~TFormControlObj();
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  // The window the layout places (none for hidden inputs).
  virtual PlacedControl* GetControl() { return TheControl.get(); }
  // Back to the initial value.
  virtual void ResetToValue() {}
  // The submission item `index` (may be empty); false when there
  // are no more.
  virtual bool GetSubmission(int index, std::string& text) { return false; }
  // The size, measured in the window's own font.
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
  int YValue = 0;  // the document Y of the line that holds it (set by the layout)

 protected:
  // A kind's window from the document's platform, its focus bound to the
  // document; also kept as Window for the kind's own use.
  TFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                  const FormWindowRequest& request);
  // The ONCLICK text to the document's object-click receiver.
  void FireObjectClick();

  FormWindow* Window = nullptr;
  std::string OnClickText;
};

// INPUT TYPE=hidden: a name and value for submission, nothing on the page.
class THiddenFormControlObj : public TFormControlObj {
 public:
  THiddenFormControlObj(TSectionList* document, int position, const TAttributeList& attributes)
      : TFormControlObj(document, position, attributes, nullptr) {}
  bool IsHiddenInput() const override { return true; }
  bool GetSubmission(int index, std::string& text) override;
};

// INPUT TYPE=text, password, any unlisted type or none.
class TEditFormControlObj : public TFormControlObj {
 public:
  TEditFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                      const std::string& type);
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetHeightWidth(Canvas& canvas) override;
  int Chars() const { return chars_; }

 private:
  int chars_ = 20;
};

// INPUT TYPE=submit, reset or button.
class TButtonFormControlObj : public TFormControlObj {
 public:
  enum Which { Submit, Reset, Plain };
  TButtonFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                        const std::string& type);
  void SetHeightWidth(Canvas& canvas) override;
  void Clicked();
  Which Role = Submit;
};

class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(TSectionList* document, int position, const TAttributeList& attributes);
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  bool IsChecked() const;
  bool InitialChecked = false;
};

class TRadioButtonFormControlObj : public TFormControlObj {
 public:
  TRadioButtonFormControlObj(TSectionList* document, int position, const TAttributeList& attributes);
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  bool IsChecked() const;
  void SetChecked(bool checked);
  bool InitialChecked = false;
};

// INPUT TYPE=image: the section shows its picture; a click on it submits
// the point once.
class TImageFormControlObj : public TFormControlObj {
 public:
  TImageFormControlObj(TSectionList* document, int position, const TAttributeList& attributes)
      : TFormControlObj(document, position, attributes, nullptr) {}
  bool GetSubmission(int index, std::string& text) override;
  // The click at (x, y) inside the picture: submits the form.
  void ImageClick(int x, int y);
  int XPos = -1, YPos = -1;  // x -1: no click
};

struct TOptionObj {
  std::string Text, Value;
  bool Selected = false;
  const std::string& SubmitValue() const { return Value.empty() ? Text : Value; }
};

// What list and combo boxes share: the options and the widest one.
class TSelectFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  // Text and value are cut to 80 characters, the text trimmed; an empty
  // text adds nothing.
  void AddOption(const std::string& text, const std::string& value, bool selected);
  std::vector<TOptionObj> Options;
  int LongestText = 3;

 protected:
  // The item of a single selection after a reset: the last option marked
  // selected, else the first.
  int InitialIndex() const;
  std::string ItemFor(int index, bool selected) const;
};

class TListBoxFormControlObj : public TSelectFormControlObj {
 public:
  TListBoxFormControlObj(TSectionList* document, int position, const TAttributeList& attributes);
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetHeightWidth(Canvas& canvas) override;
  int Rows() const;
  bool Multiple = false;

 private:
  int size_ = 0;  // 0: by the number of options
};

class TComboFormControlObj : public TSelectFormControlObj {
 public:
  TComboFormControlObj(TSectionList* document, int position, const TAttributeList& attributes);
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetHeightWidth(Canvas& canvas) override;
};

class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(TSectionList* document, int position, const TAttributeList& attributes);
  void AddLine(const std::string& line) { InitialLines.push_back(line); }
  void ResetToValue() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetHeightWidth(Canvas& canvas) override;
  std::vector<std::string> InitialLines;
  int Rows = 5, Cols = 30;

 private:
  std::vector<std::string> submitting_;  // the lines read at item 0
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
  // Frees a control (its section was dropped): nothing else refers to it.
  void RemoveControl(TFormControlObj* control);

  // Unchecks every other radio button of this form named `name` (any case).
  void UncheckRadios(const std::string& name, const TFormControlObj* except);
  void ResetControls();
  // Collects the items of every control, then `extra` when not empty, and
  // hands them to the document's receiver (none: nothing happens).
  void SubmitTheForm(const std::string& extra = {});
  // A key typed in an edit (`textArea` false) or a text area: Enter submits
  // a form whose only visible control is the edit.
  void ControlKeyPress(char& key, bool textArea);

  TSectionList* ParentSectionList;
  std::string Method = "Get";
  std::string Action, Target, EncType;
  std::vector<std::unique_ptr<TFormControlObj>> ControlList;
  int NonHiddenCount = 0;
};

// The control object of a tag, made for the section at `position` (its
// window from the document's platform).
std::unique_ptr<TFormControlObj> MakeFormControl(TSectionList* document, int position, Symbol tag,
                                                 const TAttributeList& attributes);

}  // namespace velk::htmlview
