#include "velk/ui/list_controls.h"

namespace velk::ui {

namespace {

class ListBoxItems : public Strings {
 public:
  explicit ListBoxItems(ListBox& list) : list_(list) {}
  int Count() const override { return static_cast<int>(Send(LB_GETCOUNT, 0, 0)); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
  }
  void Insert(int index, std::string_view line) override {
    CheckIndex(index, Count() + 1);
    std::string text(line);
    Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Send(LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  }
  void Clear() override { Send(LB_RESETCONTENT, 0, 0); }

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(list_.Handle(), message, wParam, lParam);
  }
  ListBox& list_;
};

}  // namespace

ListBox::ListBox(Component* owner, Control* parent) : Control(owner), items_(std::make_unique<ListBoxItems>(*this)) {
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
  SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
}

void ListBox::CommandNotify(WORD code) {
  if (code == LBN_SELCHANGE) Click();
}

void ListBox::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Items", PublishedTextList::Kind::Items, [this] { return Items().ToVector(); },
                   [this](const std::vector<std::string>& items) {
                     const int index = ItemIndex();
                     Items().Assign(items);
                     SetItemIndex(index);
                   }});
}

}  // namespace velk::ui
