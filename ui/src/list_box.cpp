/*
 * Wraps the system list box: the selected index maps to LB_GETCURSEL and LB_SETCURSEL, a selection
 * change fires Click, and the item strings are published as an editable text list named Items.
 */
#include "velk/ui/list_controls.h"

#include "window_list_items.h"

namespace velk::ui {

ListBox::ListBox(Component* owner, Control* parent)
    : Control(owner), items_(std::make_unique<WindowListItems>(*this, kListBoxMessages)) {
  CreateParams params{"LISTBOX"};
  params.style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  params.exStyle = WS_EX_CLIENTEDGE;
  params.width = 121;
  params.height = 97;
  CreateHandle(parent, params);
}

ListBox::~ListBox() = default;

int ListBox::ItemIndex() const { return static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)); }

void ListBox::SetItemIndex(int index) {
  // Any negative index is sent as -1, which clears the selection.
  SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
}

void ListBox::CommandNotify(WORD code) {
  if (code == LBN_SELCHANGE) Click();
}

void ListBox::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Items", PublishedTextList::Kind::Items, [this] { return Items().ToVector(); },
                   [this](const std::vector<std::string>& items) {
                     // The selected position is saved and set again after the items are replaced,
                     // so the selection stays at the same index.
                     const int index = ItemIndex();
                     Items().Assign(items);
                     SetItemIndex(index);
                   }});
}

}  // namespace velk::ui
