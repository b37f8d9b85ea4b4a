#include "velk/ui/std_controls.h"

#include "window_list_items.h"

namespace velk::ui {

ComboBox::ComboBox(Component* owner, Control* parent, ComboStyle style, bool sorted)
    : Control(owner), style_(style), items_(std::make_unique<WindowListItems>(*this, kComboBoxMessages)) {
  const DWORD kind = style == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
  // The window's height includes the dropped-down list.
  CreateHandle(parent, {.windowClass = "COMBOBOX",
                        .style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind | (sorted ? CBS_SORT : 0),
                        .width = 145,
                        .height = 200});
}

ComboBox::~ComboBox() = default;

int ComboBox::ItemIndex() const { return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)); }

void ComboBox::SetItemIndex(int index) {
  SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
}

std::string ComboBox::Text() const {
  if (style_ == ComboStyle::DropDownList) {
    int index = ItemIndex();
    return index >= 0 && index < items_->Count() ? items_->Get(index) : std::string();
  }
  return Control::Text();
}

void ComboBox::SetText(std::string_view text) {
  if (style_ == ComboStyle::DropDownList) {
    std::string wanted(text);
    LRESULT index = SendMessageA(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(wanted.c_str()));
    SetItemIndex(index == CB_ERR ? -1 : static_cast<int>(index));
  } else {
    Control::SetText(text);
  }
}

void ComboBox::SetBounds(int left, int top, int width, int height) {
  // The window's height includes the dropped-down list (eight items).
  LRESULT item = SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0);
  Control::SetBounds(left, top, width, height + 8 * static_cast<int>(item > 0 ? item : 13));
}

void ComboBox::SelectAsUser(int index) {
  SetItemIndex(index);
  if (style_ == ComboStyle::DropDown && index >= 0) Control::SetText(items_->Get(index));
  Fire(OnChange, this);
}

void ComboBox::TypeAsUser(std::string_view text) {
  SetText(text);
  Fire(OnChange, this);
}

int ComboBox::ChoiceCount() const { return items_->Count(); }

int ComboBox::FindChoice(std::string_view text) const {
  for (int i = 0, n = items_->Count(); i < n; ++i)
    if (items_->Get(i) == text) return i;
  return -1;
}

bool ComboBox::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "itemindex") {
    value = std::to_string(ItemIndex());
    return true;
  }
  if (property == "count") {
    value = std::to_string(items_->Count());
    return true;
  }
  return Control::ReadProperty(property, value);
}

bool ComboBox::ReadPropertyRows(std::string_view property, PropertyRows& rows) const {
  if (property == "items") {
    rows = items_->Rows();
    return true;
  }
  return Control::ReadPropertyRows(property, rows);
}

void ComboBox::CommandNotify(WORD code) {
  switch (code) {
    case CBN_SELCHANGE: {
      // The edit part still shows the old text while this notification runs.
      int index = ItemIndex();
      if (style_ == ComboStyle::DropDown && index >= 0) Control::SetText(items_->Get(index));
      Fire(OnChange, this);
      break;
    }
    case CBN_EDITCHANGE:
      Fire(OnChange, this);
      break;
    case CBN_SETFOCUS:
      Fire(OnEnter, this);
      break;
    case CBN_KILLFOCUS:
      Fire(OnExit, this);
      break;
  }
}

HBRUSH ComboBox::CtlColor(HDC dc) { return FontColorBrush(dc, COLOR_WINDOW); }

}  // namespace velk::ui
