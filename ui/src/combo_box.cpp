#include "velk/ui/std_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "velk/ui/application.h"
#include "window_list_items.h"

namespace velk::ui {

namespace {

// The list a combo drops reaches as far below its closed box as its window
// reached when it was made, and the box is made before the combo has its
// font: taller then (in the system font) than once it has ours. SetBounds on
// a combo that has its font gives the list what the height asked for and
// eight items add beyond the closed box. A combo made at its place is made
// so much taller than its box at creation, as learnt from the combos made
// before: the box's height at creation, and its height and the item height
// in the font they had.
struct Learnt {
  int closedWhenMade = 0;  // 0: no combo made yet
  HFONT font = nullptr;
  int closed = 0, item = 0;  // in that font
};
Learnt learnt;

constexpr int kDroppedItems = 8;

}  // namespace

ComboBox::ComboBox(Component* owner, Control* parent, ComboStyle style, bool sorted)
    : Control(owner), style_(style), items_(std::make_unique<WindowListItems>(*this, kComboBoxMessages)) {
  const DWORD kind = style == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
  const CreateParams params{.windowClass = "COMBOBOX",
                            .style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind | (sorted ? CBS_SORT : 0),
                            .width = 145,
                            .height = 200};
  RECT placed{};
  if (parent && PlacedNext(placed)) {
    const int left = placed.left, top = placed.top, width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    const bool known = learnt.closedWhenMade > 0 && learnt.font == parent->GetFont().Handle();
    // Before anything is learnt, a guess; it is mended below.
    const int dropped = known ? height + kDroppedItems * learnt.item - learnt.closed : kDroppedItems * 13;
    const int made = (known ? learnt.closedWhenMade : height) + std::max(dropped, 0);
    {
      const PlaceNextControl place(left, top, width, made);
      CreateHandle(parent, params);
    }
    const int got = DroppedHeight();
    learnt = {got > 0 ? made - got : learnt.closedWhenMade, GetFont().Handle(), Height(), ItemHeight()};
    if (got != std::max(height + kDroppedItems * learnt.item - learnt.closed, 0))
      SetBounds(left, top, width, height);
  } else {
    // The window's height includes the dropped-down list.
    CreateHandle(parent, params);
  }
  // Keys typed into the edit part go to the edit, not to the combo.
  if (style == ComboStyle::DropDown) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(Handle(), &info) && info.hwndItem)
      SetWindowSubclass(info.hwndItem, EditPartProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
}

int ComboBox::ItemHeight() const {
  const LRESULT item = SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0);
  return item > 0 ? static_cast<int>(item) : 13;
}

int ComboBox::DroppedHeight() const {
  RECT r{};
  SendMessageA(Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r.bottom - r.top;
}

LRESULT CALLBACK ComboBox::EditPartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  auto* combo = reinterpret_cast<ComboBox*>(self);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, EditPartProc, 1);
  if (message == WM_CHAR && !combo->forwarding_ && combo->OnKeyPress) {
    char key = static_cast<char>(wParam);
    const bool ok = Guarded(false, [&] {
      combo->OnKeyPress(combo, key);
      return true;
    });
    if (!ok || key == 0) return 0;
    wParam = static_cast<unsigned char>(key);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT ComboBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CHAR) return Control::WndProc(message, wParam, lParam);
  // Control::WndProc filters the key; the edit part must not filter it again.
  const bool was = forwarding_;
  forwarding_ = true;
  const LRESULT result = Control::WndProc(message, wParam, lParam);
  forwarding_ = was;
  return result;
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
  // The window's height includes the dropped-down list. The combo keeps its
  // closed box at its font's height, whatever the height asked for.
  Control::SetBounds(left, top, width, height + kDroppedItems * ItemHeight());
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
