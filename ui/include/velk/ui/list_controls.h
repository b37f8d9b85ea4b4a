#pragma once
// List controls: a list box, a radio group (a framed column of radio
// buttons, one per item) and a list view in report style with columns.
#include <memory>
#include <string>
#include <vector>

#include "velk/ui/control.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/strings.h"

namespace velk::ui {

// A LISTBOX. OnClick fires when the user selects an item.
class ListBox : public Control {
 public:
  ListBox(Component* owner, Control* parent);
  ~ListBox() override;
  Strings& Items() { return *items_; }
  int ItemIndex() const;
  void SetItemIndex(int index);  // -1 clears; does not fire OnClick
  const char* ClassName() const override { return "ListBox"; }
  // Name and Hint; the list Items.
  void PublishedTexts(std::vector<PublishedText>& texts) override;
  void PublishedTextLists(std::vector<PublishedTextList>& lists) override;

 protected:
  void CommandNotify(WORD code) override;

 private:
  std::unique_ptr<Strings> items_;
};

class RadioGroupButton;

// A group box with one radio button per item, in one column that fills the
// box. OnClick fires when the user picks an item.
class RadioGroup : public GroupBox, public ItemChoice {
 public:
  RadioGroup(Component* owner, Control* parent);
  ~RadioGroup() override;
  Strings& Items() { return *items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);  // -1 clears; does not fire OnClick
  // The button of an item (for tests and keyboard focus).
  Control* Button(int index) const;
  const char* ClassName() const override { return "RadioGroup"; }
  // The items as the probe picks them: a pick clicks the item's button.
  int ChoiceCount() const override;
  int FindChoice(std::string_view text) const override;
  void ChooseAsUser(int index) override;
  // "itemindex": the checked item's index (-1: none).
  bool ReadProperty(std::string_view property, std::string& value) const override;
  // Name, Caption and Hint; the list Items.
  void PublishedTextLists(std::vector<PublishedTextList>& lists) override;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class RadioGroupItems;
  friend class RadioGroupButton;
  void ItemsChanged();
  void ArrangeButtons();
  void ButtonClicked(RadioGroupButton* button);

  std::unique_ptr<Strings> items_;
  std::vector<RadioGroupButton*> buttons_;
  int itemIndex_ = -1;
};

// A SysListView32 in report style; the program adds its columns.
class ListView : public Control {
 public:
  ListView(Component* owner, Control* parent);
  int ColumnCount() const;
  void AddColumn(std::string_view caption, int width);
  std::string ColumnCaption(int index) const;
  void SetColumnCaption(int index, std::string_view caption);
  const char* ClassName() const override { return "ListView"; }
  // Name and Hint; the list Columns (their captions).
  void PublishedTexts(std::vector<PublishedText>& texts) override;
  void PublishedTextLists(std::vector<PublishedTextList>& lists) override;
};

}  // namespace velk::ui
