// The kinds of form control: their windows, sizes, reset and submission.
#include <algorithm>

#include "velk/htmlview/form_controls.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/section_list.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// Edits, list boxes, combos and memos ask for the document's PreFontName face, while buttons,
// check boxes and radios pass false and get no font name.
FormWindowRequest RequestOf(TSectionList* document, FormWindowRequest::Kind kind, bool preFont) {
  FormWindowRequest request;
  request.kind = kind;
  if (preFont && document) request.fontName = document->PreFontName.Text();
  return request;
}

const TAttribute* Find(const TAttributeList& attributes, Symbol code) { return attributes.FindAttribute(code); }

void Resize(PlacedControl* window, int width, int height) {
  // Keeps the window's position and changes only its size. A null window is ignored.
  if (window) window->SetBounds(window->Left(), window->Top(), width, height);
}

// Name and value are joined as they are, with no encoding of either.
std::string Item(const std::string& name, const std::string& value) { return name + "=" + value; }

// An edit's width in characters: SIZE's number when above 0; else, for a
// text such as "30, 1", the number before the first blank or comma; else 20.
int EditChars(const TAttributeList& attributes) {
  const TAttribute* size = Find(attributes, SizeSy);
  if (!size) return 20;
  int chars = size->Value;
  if (chars <= 0) {
    const std::string& text = size->Text;
    // Both a blank and a comma must be present. For "30, 1" the comma at 2 comes before the blank
    // at 3, so "30" is read. "30,1", with no blank, falls through to 20.
    const std::size_t blank = text.find(' '), comma = text.find(',');
    chars = blank != std::string::npos && comma != std::string::npos
                ? IntOrZero(TrimBlanks(std::string_view(text).substr(0, std::min(blank, comma))))
                : 0;
    if (chars <= 0) chars = 20;
  }
  // Every result, including a large positive SIZE value, is capped at kMaxInputSize.
  return std::min(chars, kMaxInputSize);
}

int Clamped(const TAttributeList& attributes, Symbol code, int byDefault, int most) {
  const TAttribute* a = Find(attributes, code);
  if (!a) return byDefault;
  // A value that is present is forced into 1..most, so SIZE=0 or a negative SIZE gives 1, not
  // byDefault.
  return std::clamp(a->Value, 1, most);
}

}  // namespace

// --- Hidden and image inputs ---------------------------------------------------

bool THiddenFormControlObj::GetSubmission(int index, std::string& text) {
  // A hidden input gives exactly one item, name=value.
  if (index != 0) return false;
  text = Item(Name, Value);
  return true;
}

bool TImageFormControlObj::GetSubmission(int index, std::string& text) {
  // XPos below 0 means no click is pending, so nothing is submitted. Otherwise index 0 gives the x
  // item and index 1 gives the y item.
  if (XPos < 0 || index > 1) return false;
  // A click at (10, 4) on an image named "go" gives "go.x=10" and then "go.y=4". An unnamed image
  // gives plain "x=10" and "y=4".
  const std::string prefix = Name.empty() ? std::string() : Name + ".";
  if (index == 0) {
    text = prefix + "x=" + std::to_string(XPos);
  } else {
    text = prefix + "y=" + std::to_string(YPos);
    XPos = -1;  // one click, one submission
  }
  return true;
}

void TImageFormControlObj::ImageClick(int x, int y) {
  XPos = x;
  YPos = y;
  if (MyForm) MyForm->SubmitTheForm();
  XPos = -1;  // also when no receiver asked for the items
}

// --- Edits -----------------------------------------------------------------------

TEditFormControlObj::TEditFormControlObj(TSectionList* document, int position, const TAttributeList& attributes,
                                         const std::string& type)
    : TFormControlObj(document, position, attributes, [&] {
        FormWindowRequest request = RequestOf(document, FormWindowRequest::Edit, true);
        request.password = type == "password";
        // A negative MAXLENGTH becomes 0 in the request.
        if (const TAttribute* a = Find(attributes, MaxLengthSy)) request.maxLength = std::max(a->Value, 0);
        return request;
      }()),
      chars_(EditChars(attributes)) {
  // A first size until SetHeightWidth measures the font. ResetToValue then puts VALUE into the
  // edit.
  Resize(TheControl.get(), 120, 20);
  ResetToValue();
  // Enter in an edit submits the form when the edit is the form's only non-hidden control.
  if (Window)
    Window->OnKeyPress = [this](char& key) {
      if (MyForm) MyForm->ControlKeyPress(key, false);
    };
}

void TEditFormControlObj::ResetToValue() {
  if (Window) Window->SetText(Value);
}

bool TEditFormControlObj::GetSubmission(int index, std::string& text) {
  if (index != 0) return false;
  // Without a window the original VALUE is submitted.
  text = Item(Name, Window ? Window->Text() : Value);
  return true;
}

void TEditFormControlObj::SetHeightWidth(Canvas&) {
  // The width is chars_ widths of "A" plus 5, so 20 characters at 7 pixels give 145. The height is
  // kept.
  if (Window) Resize(Window, Window->TextWidth("A") * chars_ + 5, Window->Height());
}

// --- Buttons -----------------------------------------------------------------------

TButtonFormControlObj::TButtonFormControlObj(TSectionList* document, int position,
                                             const TAttributeList& attributes, const std::string& type)
    : TFormControlObj(document, position, attributes, RequestOf(document, FormWindowRequest::Button, false)) {
  // Any TYPE other than reset or button, including none, makes a submit button.
  Role = type == "reset" ? Reset : type == "button" ? Plain : Submit;
  // A button without VALUE gets a caption by role, and a named submit button also submits that
  // caption.
  if (Value.empty()) Value = Role == Reset ? "Reset" : Role == Plain ? "Button" : "Submit";
  if (Window) {
    Window->SetText(Value);
    Window->OnClick = [this] { Clicked(); };
  }
}

void TButtonFormControlObj::SetHeightWidth(Canvas&) {
  // The caption's width plus 20, and the height of "A" plus 8.
  if (Window) Resize(Window, Window->TextWidth(Value) + 20, Window->TextHeight("A") + 8);
}

void TButtonFormControlObj::Clicked() {
  TSectionList* document = ParentSectionList;
  // Generation is sampled before the click handler runs, because the handler may load a new
  // document and free this button.
  const int generation = document ? document->Generation : 0;
  FireObjectClick();
  if (document && document->Generation != generation) return;  // this button is gone
  if (!MyForm) return;
  // Plain buttons only fire the click. Only a named submit button adds its own name=value to the
  // items.
  if (Role == Reset)
    MyForm->ResetControls();
  else if (Role == Submit)
    MyForm->SubmitTheForm(Name.empty() ? std::string() : Item(Name, Value));
}

// --- Check boxes and radio buttons -------------------------------------------------

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* document, int position,
                                                 const TAttributeList& attributes)
    : TFormControlObj(document, position, attributes, RequestOf(document, FormWindowRequest::CheckBox, false)),
      InitialChecked(Find(attributes, CheckedSy) != nullptr) {
  // A check box without VALUE submits "name=On" when checked.
  if (Value.empty()) Value = "On";
  // OnBaseline is reported to layout through TFormControlList::GetHeightAt.
  OnBaseline = true;
  Resize(TheControl.get(), 13, 13);
  if (Window) Window->OnClick = [this] { FireObjectClick(); };
  ResetToValue();
}

void TCheckBoxFormControlObj::ResetToValue() {
  if (Window) Window->SetChecked(InitialChecked);
}

// With no window the CHECKED attribute decides.
bool TCheckBoxFormControlObj::IsChecked() const { return Window ? Window->Checked() : InitialChecked; }

bool TCheckBoxFormControlObj::GetSubmission(int index, std::string& text) {
  // An unchecked box yields no item at all, so the caller's loop stops at once.
  if (index != 0 || !IsChecked()) return false;
  text = Item(Name, Value);
  return true;
}

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* document, int position,
                                                       const TAttributeList& attributes)
    : TFormControlObj(document, position, attributes, RequestOf(document, FormWindowRequest::Radio, false)),
      InitialChecked(Find(attributes, CheckedSy) != nullptr) {
  OnBaseline = true;
  Resize(TheControl.get(), 13, 14);
  if (Window)
    Window->OnClick = [this] {
      // The clicked radio first clears the others of its name in the same form, and only then does
      // the document hear of the click.
      if (MyForm) MyForm->UncheckRadios(Name, this);
      FireObjectClick();
    };
  ResetToValue();
}

void TRadioButtonFormControlObj::ResetToValue() { SetChecked(InitialChecked); }

bool TRadioButtonFormControlObj::IsChecked() const { return Window ? Window->Checked() : InitialChecked; }

void TRadioButtonFormControlObj::SetChecked(bool checked) {
  if (Window) Window->SetChecked(checked);
}

bool TRadioButtonFormControlObj::GetSubmission(int index, std::string& text) {
  if (index != 0 || !IsChecked()) return false;
  text = Item(Name, Value);
  return true;
}

// --- List and combo boxes -----------------------------------------------------------

void TSelectFormControlObj::AddOption(const std::string& text, const std::string& value, bool selected) {
  TOptionObj option;
  // The text is cut to kMaxOptionText characters and then trimmed. An option whose text ends up
  // empty is dropped along with its value and selection.
  option.Text = TrimBlanks(std::string_view(text).substr(0, kMaxOptionText));
  if (option.Text.empty()) return;
  option.Value = value.substr(0, kMaxOptionText);
  option.Selected = selected;
  // LongestText, counted in characters, sizes list and combo boxes.
  LongestText = std::max(LongestText, static_cast<int>(option.Text.size()));
  Options.push_back(std::move(option));
}

int TSelectFormControlObj::InitialIndex() const {
  // The last option marked selected wins. With none marked the first is chosen, and an empty list
  // gives -1.
  int index = Options.empty() ? -1 : 0;
  for (std::size_t i = 0; i < Options.size(); ++i)
    if (Options[i].Selected) index = static_cast<int>(i);
  return index;
}

std::string TSelectFormControlObj::ItemFor(int index, bool selected) const {
  // Unselected options give an empty item, which SubmitTheForm skips. index must be a valid option
  // index.
  return selected ? Item(Name, Options[static_cast<std::size_t>(index)].SubmitValue()) : std::string();
}

namespace {

std::vector<std::string> TextsOf(const std::vector<TOptionObj>& options) {
  std::vector<std::string> texts;
  for (const TOptionObj& option : options) texts.push_back(option.Text);
  return texts;
}

}  // namespace

// Without SIZE, size_ is 0 and Rows counts the options instead. A SIZE at or below 0 still becomes
// 1 row.
TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, int position,
                                               const TAttributeList& attributes)
    : TSelectFormControlObj(document, position, attributes, [&] {
        FormWindowRequest request = RequestOf(document, FormWindowRequest::ListBox, true);
        request.multiSelect = Find(attributes, MultipleSy) != nullptr;
        return request;
      }()),
      Multiple(Find(attributes, MultipleSy) != nullptr),
      size_(Clamped(attributes, SizeSy, 0, kMaxInputSize)) {}

int TListBoxFormControlObj::Rows() const {
  // Without SIZE, 3 options give 3 rows, 20 options give 8 and no options give 1.
  return size_ > 0 ? size_ : std::clamp(static_cast<int>(Options.size()), 1, 8);
}

void TListBoxFormControlObj::ResetToValue() {
  if (!Window) return;
  Window->SetItems(TextsOf(Options));
  if (Multiple) {
    // Multi-select lists restore each option's own SELECTED flag, and single-select lists select
    // InitialIndex.
    for (std::size_t i = 0; i < Options.size(); ++i) Window->SetItemSelected(static_cast<int>(i), Options[i].Selected);
  } else {
    Window->SetItemIndex(InitialIndex());
  }
  Window->ScrollToTop();
}

bool TListBoxFormControlObj::GetSubmission(int index, std::string& text) {
  // Each valid index returns true even when its option is unselected, so SubmitTheForm's loop
  // walks the whole list.
  if (index < 0 || static_cast<std::size_t>(index) >= Options.size()) return false;
  // With no window no option counts as selected.
  const bool selected = Window && (Multiple ? Window->ItemSelected(index) : Window->ItemIndex() == index);
  text = ItemFor(index, selected);
  return true;
}

void TListBoxFormControlObj::SetHeightWidth(Canvas&) {
  // The client width is LongestText widths of "A" plus 15, and the height is Rows lines of "A".
  if (Window) Window->SetClientSize(Window->TextWidth("A") * LongestText + 15, Rows() * Window->TextHeight("A"));
}

TComboFormControlObj::TComboFormControlObj(TSectionList* document, int position, const TAttributeList& attributes)
    : TSelectFormControlObj(document, position, attributes, RequestOf(document, FormWindowRequest::Combo, true)) {}

void TComboFormControlObj::ResetToValue() {
  if (!Window) return;
  Window->SetItems(TextsOf(Options));
  Window->SetItemIndex(InitialIndex());
}

bool TComboFormControlObj::GetSubmission(int index, std::string& text) {
  if (index < 0 || static_cast<std::size_t>(index) >= Options.size()) return false;
  text = ItemFor(index, Window && Window->ItemIndex() == index);
  return true;
}

void TComboFormControlObj::SetHeightWidth(Canvas&) {
  if (Window) Window->SetClientSize(Window->TextWidth("A") * LongestText + 30, -1);
}

// --- Text areas -------------------------------------------------------------------------

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* document, int position,
                                                 const TAttributeList& attributes)
    : TFormControlObj(document, position, attributes, [&] {
        // Besides the request, ROWS defaults to 5 and COLS to 30 when absent, and each is clamped
        // to its maximum when present.
        FormWindowRequest request = RequestOf(document, FormWindowRequest::Memo, true);
        if (const TAttribute* wrap = Find(attributes, WrapSy)) {
          const std::string how = LowerAscii(wrap->Text);
          // WRAP of soft or hard, in any case, turns word wrap on. Any other value leaves it off.
          request.wordWrap = how == "soft" || how == "hard";
        }
        return request;
      }()),
      Rows(Clamped(attributes, RowsSy, 5, kMaxTextAreaRows)),
      Cols(Clamped(attributes, ColsSy, 30, kMaxTextAreaCols)) {
  if (Window)
    Window->OnKeyPress = [this](char& key) {
      // Passing true keeps Enter in a text area from submitting.
      if (MyForm) MyForm->ControlKeyPress(key, true);
    };
}

void TTextAreaFormControlObj::ResetToValue() {
  if (!Window) return;
  Window->SetLines(InitialLines);
  Window->CaretToStart();
}

bool TTextAreaFormControlObj::GetSubmission(int index, std::string& text) {
  // Index 0 takes a snapshot of the lines so that later indices read a stable list, giving one
  // name=line item per line.
  if (index == 0) submitting_ = Window ? Window->Lines() : InitialLines;
  // Running past the last line ends the walk and frees the snapshot.
  if (index < 0 || static_cast<std::size_t>(index) >= submitting_.size()) {
    submitting_.clear();
    return false;
  }
  text = Item(Name, submitting_[static_cast<std::size_t>(index)]);
  return true;
}

void TTextAreaFormControlObj::SetHeightWidth(Canvas&) {
  // Cols widths of "A" plus 5, by Rows heights of "A" plus 5.
  if (Window) Window->SetClientSize(Window->TextWidth("A") * Cols + 5, Window->TextHeight("A") * Rows + 5);
}

// --- Making them --------------------------------------------------------------------------

std::unique_ptr<TFormControlObj> MakeFormControl(TSectionList* document, int position, Symbol tag,
                                                 const TAttributeList& attributes) {
  std::string type;
  // TYPE is read again here to pick the edit's password style and the button's role, while
  // ControlKindFor picks the class.
  if (const TAttribute* a = Find(attributes, TypeSy)) type = LowerAscii(a->Text.substr(0, 20));
  std::unique_ptr<TFormControlObj> made;
  const int kind = ControlKindFor(tag, attributes);
  switch (kind) {
    case kEditControl:
    case kPasswordControl: made = std::make_unique<TEditFormControlObj>(document, position, attributes, type); break;
    case kButtonControl: made = std::make_unique<TButtonFormControlObj>(document, position, attributes, type); break;
    case kRadioControl: made = std::make_unique<TRadioButtonFormControlObj>(document, position, attributes); break;
    case kCheckBoxControl: made = std::make_unique<TCheckBoxFormControlObj>(document, position, attributes); break;
    case kHiddenControl: made = std::make_unique<THiddenFormControlObj>(document, position, attributes); break;
    case kImageInputControl: made = std::make_unique<TImageFormControlObj>(document, position, attributes); break;
    case kListBoxControl: made = std::make_unique<TListBoxFormControlObj>(document, position, attributes); break;
    case kComboBoxControl: made = std::make_unique<TComboFormControlObj>(document, position, attributes); break;
    case kTextAreaControl: made = std::make_unique<TTextAreaFormControlObj>(document, position, attributes); break;
    // Unknown tags yield null.
    default: return nullptr;
  }
  // Kind records which branch made the control.
  made->Kind = kind;
  return made;
}

}  // namespace velk::htmlview
