#pragma once
// The standard controls: labels, edits, memos, buttons, check boxes, combo
// boxes, panels and group boxes. Each is a real Windows control.
#include <memory>
#include <optional>

#include "velk/ui/control.h"
#include "velk/ui/strings.h"

namespace velk::ui {

// A STATIC text. AutoSize (the default) fits the control to its caption;
// with WordWrap the width stays and the height follows the text.
class Label : public Control {
 public:
  Label(Component* owner, Control* parent);
  // Made with its caption at its place. A label is a graphic control: its
  // parent draws it, and it has no window (Handle() is nullptr).
  Label(Component* owner, Control* parent, std::string_view caption, int left, int top);
  void SetText(std::string_view text) override;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  void SetBounds(int left, int top, int width, int height) override;
  const char* ClassName() const override { return "Label"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintGraphic(HDC dc, const RECT& bounds) override;
  void FontChanged() override { AdjustSize(); }

 private:
  void AdjustSize();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool adjusting_ = false;
};

// A one-line EDIT. OnChange fires on every change of the text, typed or set.
class Edit : public Control {
 public:
  Edit(Component* owner, Control* parent);
  int MaxLength() const;
  void SetMaxLength(int length);  // 0: no limit
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  void SelectAll();

  NotifyEvent OnChange;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "Edit"; }
  // Name, Text and Hint.
  void PublishedTexts(std::vector<PublishedText>& texts) override;

 protected:
  Edit(Component* owner, Control* parent, DWORD style);
  void CommandNotify(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;

 private:
  int maxLength_ = 0;
};

// A multi-line EDIT (word wrap, vertical scroll bar) with its text as Lines.
// A hidden memo (one that holds lines for the program, not one on a page not
// shown) keeps the text itself and gives it to its window when it is shown:
// the system's edit lays out every line of a text it is given, tens of
// microseconds a line, which thousands of lines nobody sees do not need.
class Memo : public Edit {
 public:
  Memo(Component* owner, Control* parent);
  ~Memo() override;
  Strings& Lines() { return *lines_; }
  std::string Text() const override;
  // Multi-line edits do not report text set by the program; OnChange fires here.
  void SetText(std::string_view text) override;
  // Takes `text` as its text and leaves `text` empty, holding the room of
  // the text it had before: while hidden the text moves in without a copy,
  // so a page of megabytes is held once, not also by its writer.
  void SwapText(std::string& text);
  // The text while hidden, without a copy; empty when shown.
  std::string_view HeldText() const { return held_ ? std::string_view(*held_) : std::string_view(); }
  void SetVisible(bool visible) override;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const override;
  const char* ClassName() const override { return "Memo"; }
  // Name and Hint; the text as the list Lines.
  void PublishedTexts(std::vector<PublishedText>& texts) override;
  void PublishedTextLists(std::vector<PublishedTextList>& lists) override;
  // How many times the text was split into lines: reading every line
  // (Lines' Text, IndexOf, the probe's rows) splits it once, not per line.
  long TextSplits() const { return textSplits_; }

 protected:
  void CommandNotify(WORD code) override;

 private:
  friend class MemoLines;
  std::vector<std::string> SplitText() const;

  std::unique_ptr<Strings> lines_;
  bool settingText_ = false;
  std::optional<std::string> held_;  // the text while hidden
  mutable long textSplits_ = 0;
};

class Button : public Control {
 public:
  Button(Component* owner, Control* parent);
  const char* ClassName() const override { return "Button"; }

 protected:
  void CommandNotify(WORD code) override;
};

class CheckBox : public Control {
 public:
  CheckBox(Component* owner, Control* parent);
  bool Checked() const;
  void SetChecked(bool checked);  // does not fire OnClick
  void Click() override;          // toggles, then fires OnClick
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "CheckBox"; }

 protected:
  void CommandNotify(WORD code) override;
};

enum class ComboStyle { DropDown, DropDownList };

// A COMBOBOX: a drop-down with free text, or a drop-down list (no free text).
// OnKeyPress also sees the keys typed into a drop-down's edit part.
class ComboBox : public Control, public ItemChoice {
 public:
  ComboBox(Component* owner, Control* parent, ComboStyle style = ComboStyle::DropDown,
           bool sorted = false);
  ~ComboBox() override;
  ComboStyle Style() const { return style_; }
  Strings& Items() { return *items_; }
  int ItemIndex() const;
  void SetItemIndex(int index);  // -1 clears; does not fire OnChange
  // A drop-down list's text is its selected item.
  std::string Text() const override;
  // A drop-down list selects the item with this text (none if there is none).
  void SetText(std::string_view text) override;
  // The height is the closed box's; the list drops eight items below it.
  // Made inside a PlaceNextControl, a combo is made so at once.
  void SetBounds(int left, int top, int width, int height) override;
  // What the user's choice or typing does: the change, then OnChange.
  void SelectAsUser(int index);
  void TypeAsUser(std::string_view text) override;

  int ChoiceCount() const override;
  int FindChoice(std::string_view text) const override;  // the item with exactly this text
  void ChooseAsUser(int index) override { SelectAsUser(index); }

  NotifyEvent OnChange;
  bool ReadProperty(std::string_view property, std::string& value) const override;
  bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const override;
  const char* ClassName() const override { return "ComboBox"; }
  // Name, Hint and (for a drop-down with free text) Text; the list Items.
  void PublishedTexts(std::vector<PublishedText>& texts) override;
  void PublishedTextLists(std::vector<PublishedTextList>& lists) override;

 protected:
  void CommandNotify(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static LRESULT CALLBACK EditPartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  int ItemHeight() const;
  int DroppedHeight() const;  // of the list when dropped down
  ComboStyle style_;
  std::unique_ptr<Strings> items_;
  // True while the combo hands a key it has filtered on to its edit part.
  bool forwarding_ = false;
};

enum class Bevel { None, Raised, Lowered };

// A container drawn with a bevel and its caption in the middle.
class Panel : public Control {
 public:
  Panel(Component* owner, Control* parent);
  Bevel BevelOuter() const { return bevel_; }
  void SetBevelOuter(Bevel bevel);
  // The room kept free inside the bevel, on every side, by aligned children.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  void SetText(std::string_view text) override;
  const char* ClassName() const override { return "Panel"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  RECT AlignRect() const override;

 private:
  Bevel bevel_ = Bevel::Raised;
  int borderWidth_ = 0;
};

// A framed container with a caption (BUTTON with BS_GROUPBOX).
class GroupBox : public Control {
 public:
  GroupBox(Component* owner, Control* parent);
  const char* ClassName() const override { return "GroupBox"; }

 protected:
  RECT AlignRect() const override;
};

}  // namespace velk::ui
