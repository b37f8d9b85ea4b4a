// The published text properties and text lists of the framework's classes.
#include "velk/ui/component.h"
#include "velk/ui/control.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {

void Component::PublishedTexts(std::vector<PublishedText>& texts) {
  // The getter and setter capture this, so the entry is usable only while the component lives.
  texts.push_back({"Name", [this] { return Name(); }, [this](std::string_view v) { SetName(std::string(v)); }});
}

namespace {

// Captures the control by reference, so the entry must not outlive it. AddWindowText below does
// the same.
void AddHint(Control& control, std::vector<PublishedText>& texts) {
  texts.push_back({"Hint", [&control] { return control.Hint(); },
                   [&control](std::string_view v) { control.SetHint(std::string(v)); }});
}

void AddWindowText(Control& control, std::string_view name, std::vector<PublishedText>& texts) {
  texts.push_back({name, [&control] { return control.Text(); }, [&control](std::string_view v) { control.SetText(v); }});
}

}  // namespace

void Control::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  AddWindowText(*this, "Caption", texts);
  AddHint(*this, texts);
}

// Calls Component's version, not Control's, so Edit publishes its window text as "Text" instead of
// "Caption".
void Edit::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  AddWindowText(*this, "Text", texts);
  AddHint(*this, texts);
}

// Memo publishes no window text; its content goes out through the "Lines" list instead.
void Memo::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  AddHint(*this, texts);
}

void Memo::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Lines", PublishedTextList::Kind::Lines, [this] { return Lines().ToVector(); },
                   [this](const std::vector<std::string>& lines) { Lines().Assign(lines); }});
}

// ListBox and ListView likewise publish only Name and Hint.
void ListBox::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  AddHint(*this, texts);
}

void ListView::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  AddHint(*this, texts);
}

void ComboBox::PublishedTexts(std::vector<PublishedText>& texts) {
  Component::PublishedTexts(texts);
  // A drop-down list's text is its selected item, which its items carry.
  if (style_ == ComboStyle::DropDown) AddWindowText(*this, "Text", texts);
  AddHint(*this, texts);
}

void ComboBox::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Items", PublishedTextList::Kind::Items, [this] { return Items().ToVector(); },
                   [this](const std::vector<std::string>& items) {
                     // The index and text are read before Assign replaces the items, which may
                     // move the selection. The index is put back first, then for DropDown the
                     // text, so the saved edit text is what stays shown.
                     const int index = ItemIndex();
                     const std::string text = Control::Text();
                     Items().Assign(items);
                     SetItemIndex(index);
                     if (style_ == ComboStyle::DropDown) Control::SetText(text);
                   }});
}

}  // namespace velk::ui
