/*
 * Keeps a list of captions and one radio button per caption inside a group box. Each change to the
 * list calls ItemsChanged. It either renames the existing buttons or rebuilds, lays out and
 * rechecks them all. Clicks from any button come back through ButtonClicked to SetItemIndex, which
 * makes itemIndex_ the one record of the choice (-1 for none), then fire OnClick.
 */
#include <algorithm>

#include "velk/ui/list_controls.h"

namespace velk::ui {

// One item's button; the group keeps the checked state.
class RadioGroupButton : public Control {
 public:
  // The owner is nullptr; the group creates these buttons and deletes them itself in ItemsChanged.
  RadioGroupButton(RadioGroup& group, const std::string& caption) : Control(nullptr), group_(group) {
    CreateParams params{"BUTTON"};
    params.style = WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;
    CreateHandle(&group, params);
    SetText(caption);
  }
  const char* ClassName() const override { return "RadioGroupButton"; }
  void Click() override { group_.ButtonClicked(this); }

 protected:
  void CommandNotify(WORD code) override {
    if (code == BN_CLICKED) Click();
  }

 private:
  RadioGroup& group_;
};

class RadioGroupItems : public Strings {
 public:
  explicit RadioGroupItems(RadioGroup& group) : group_(group) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)];
  }
  void Insert(int index, std::string_view line) override {
    // The bound is Count()+1, so an index equal to Count appends.
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, std::string(line));
    group_.ItemsChanged();
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
    group_.ItemsChanged();
  }
  void Clear() override {
    items_.clear();
    group_.ItemsChanged();
  }
  // All items at once, with one change of the buttons.
  void Replace(const std::vector<std::string>& items) {
    items_ = items;
    group_.ItemsChanged();
  }

 private:
  RadioGroup& group_;
  std::vector<std::string> items_;
};

RadioGroup::RadioGroup(Component* owner, Control* parent)
    : GroupBox(owner, parent), items_(std::make_unique<RadioGroupItems>(*this)) {}

RadioGroup::~RadioGroup() = default;

Control* RadioGroup::Button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)] : nullptr;
}

bool RadioGroup::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "itemindex") {
    value = std::to_string(itemIndex_);
    return true;
  }
  return GroupBox::ReadProperty(property, value);
}

// Any index outside -1..Count-1 becomes -1. With 3 items, 5 or -2 both leave every button
// unchecked.
void RadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= items_->Count()) index = -1;
  itemIndex_ = index;
  for (size_t i = 0; i < buttons_.size(); ++i)
    SendMessageA(buttons_[i]->Handle(), BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

int RadioGroup::ChoiceCount() const { return items_->Count(); }

int RadioGroup::FindChoice(std::string_view text) const { return items_->IndexOf(text); }

void RadioGroup::ChooseAsUser(int index) {
  // Runs the button's Click, the same path and OnClick as a real click; out-of-range indexes do
  // nothing.
  if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[static_cast<size_t>(index)]->Click();
}

void RadioGroup::ButtonClicked(RadioGroupButton* button) {
  auto found = std::find(buttons_.begin(), buttons_.end(), button);
  if (found == buttons_.end()) return;
  SetItemIndex(static_cast<int>(found - buttons_.begin()));
  Fire(OnClick, this);
}

void RadioGroup::ItemsChanged() {
  // As many items as buttons: only the captions change.
  if (static_cast<int>(buttons_.size()) == items_->Count()) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const std::string caption = items_->Get(static_cast<int>(i));
      if (buttons_[i]->Text() != caption) buttons_[i]->SetText(caption);
    }
    return;
  }
  // The count changed, so every button is destroyed and rebuilt, then laid out. Reapplying the
  // stored index drops it to -1 if the list became too short for it.
  for (RadioGroupButton* button : buttons_) delete button;
  buttons_.clear();
  for (int i = 0, n = items_->Count(); i < n; ++i) buttons_.push_back(new RadioGroupButton(*this, items_->Get(i)));
  ArrangeButtons();
  SetItemIndex(itemIndex_);
}

void RadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  RECT r = AlignRect();
  const int count = static_cast<int>(buttons_.size());
  // Integer division shares the height: 80 pixels and 3 buttons give 26 each, with 2 left over at
  // the bottom. Each button gets at least 1 pixel and keeps a 6-pixel left and 2-pixel right
  // margin.
  const int height = std::max<int>((r.bottom - r.top) / count, 1);
  for (int i = 0; i < count; ++i)
    buttons_[static_cast<size_t>(i)]->SetBounds(r.left + 6, r.top + i * height, std::max<int>(r.right - r.left - 8, 0), height);
}

LRESULT RadioGroup::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base handler runs first, so AlignRect already sees the new size when the buttons are laid
  // out.
  LRESULT result = GroupBox::WndProc(message, wParam, lParam);
  if (message == WM_SIZE) ArrangeButtons();
  return result;
}

void RadioGroup::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Items", PublishedTextList::Kind::Items, [this] { return Items().ToVector(); },
                   [this](const std::vector<std::string>& items) {
                     const int index = ItemIndex();
                     // Replace rebuilds or renames the buttons once. The rename path leaves the
                     // checks alone, so SetItemIndex reapplies the saved index afterwards.
                     static_cast<RadioGroupItems&>(Items()).Replace(items);
                     SetItemIndex(index);
                   }});
}

}  // namespace velk::ui
