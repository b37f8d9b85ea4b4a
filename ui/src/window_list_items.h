#pragma once
// The items of a system list window (a combo box's or a list box's list) as
// Strings: the two classes differ only in their message numbers.
#include <windows.h>

#include <string>
#include <string_view>

#include "velk/scope_guard.h"
#include "velk/ui/control.h"
#include "velk/ui/strings.h"

namespace velk::ui {

struct ListMessages {
  UINT getCount, getTextLength, getText, insertString, addString, deleteString, resetContent;
};

inline constexpr ListMessages kComboBoxMessages{CB_GETCOUNT,   CB_GETLBTEXTLEN, CB_GETLBTEXT,   CB_INSERTSTRING,
                                                CB_ADDSTRING,  CB_DELETESTRING, CB_RESETCONTENT};
inline constexpr ListMessages kListBoxMessages{LB_GETCOUNT,  LB_GETTEXTLEN,   LB_GETTEXT,    LB_INSERTSTRING,
                                               LB_ADDSTRING, LB_DELETESTRING, LB_RESETCONTENT};

class WindowListItems : public Strings {
 public:
  WindowListItems(const Control& list, const ListMessages& messages) : list_(list), m_(messages) {}
  int Count() const override { return static_cast<int>(Send(m_.getCount, 0, 0)); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    LRESULT length = Send(m_.getTextLength, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = Send(m_.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
  }
  void Insert(int index, std::string_view line) override {
    CheckIndex(index, Count() + 1);
    std::string text(line);
    Send(m_.insertString, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  }
  // A sorted list places the item itself.
  void Add(std::string_view line) override {
    std::string text(line);
    Send(m_.addString, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Send(m_.deleteString, static_cast<WPARAM>(index), 0);
  }
  void Clear() override { Send(m_.resetContent, 0, 0); }
  // The list lays itself out and repaints once, not once per item.
  void Assign(const std::vector<std::string>& lines) override {
    Send(WM_SETREDRAW, FALSE, 0);
    const auto redraw = OnScopeExit([this] { Send(WM_SETREDRAW, TRUE, 0); });
    Strings::Assign(lines);
  }

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(list_.Handle(), message, wParam, lParam);
  }
  const Control& list_;
  ListMessages m_;
};

}  // namespace velk::ui
