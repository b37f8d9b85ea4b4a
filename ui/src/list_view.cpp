/*
 * Wraps a report-style list view, managing its columns: the count is read from the header control,
 * new columns are appended at the end, and captions are read and set by index with range checks.
 * The captions are published as an editable text list named Columns.
 */
#include "velk/ui/list_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "velk/ui/application.h"

namespace velk::ui {

ListView::ListView(Component* owner, Control* parent) : Control(owner) {
  InitCommonControlsOnce();
  CreateParams params{WC_LISTVIEWA};
  params.style = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
  params.exStyle = WS_EX_CLIENTEDGE;
  params.width = 250;
  params.height = 150;
  CreateHandle(parent, params);
}

int ListView::ColumnCount() const {
  HWND header = reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0));
  // Returns 0 when no header handle comes back.
  return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void ListView::AddColumn(std::string_view caption, int width) {
  std::string text(caption);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = text.data();
  column.cx = width;
  // The current count is both subitem and insert position, so each column is appended; e.g. with 2
  // columns the new one gets index 2.
  column.iSubItem = ColumnCount();
  SendMessageA(Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(column.iSubItem), reinterpret_cast<LPARAM>(&column));
}

std::string ListView::ColumnCaption(int index) const {
  // Indexes outside 0 to count - 1 throw instead of reaching the control.
  if (index < 0 || index >= ColumnCount()) throw std::out_of_range("Column index out of bounds (" + std::to_string(index) + ")");
  char buffer[260] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT;
  column.pszText = buffer;
  // Read into a fixed 260-byte buffer, so at most 259 characters come back.
  column.cchTextMax = sizeof(buffer);
  SendMessageA(Handle(), LVM_GETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  return buffer;
}

void ListView::SetColumnCaption(int index, std::string_view caption) {
  if (index < 0 || index >= ColumnCount()) throw std::out_of_range("Column index out of bounds (" + std::to_string(index) + ")");
  std::string text(caption);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  SendMessageA(Handle(), LVM_SETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void ListView::PublishedTextLists(std::vector<PublishedTextList>& lists) {
  lists.push_back({"Columns", PublishedTextList::Kind::Items,
                   [this] {
                     std::vector<std::string> captions;
                     for (int i = 0, n = ColumnCount(); i < n; ++i) captions.push_back(ColumnCaption(i));
                     return captions;
                   },
                   [this](const std::vector<std::string>& captions) {
                     // Only existing columns are renamed: extra captions are ignored and no column
                     // is added or removed; e.g. 3 columns and 5 captions rename 3.
                     const int n = std::min(ColumnCount(), static_cast<int>(captions.size()));
                     for (int i = 0; i < n; ++i) SetColumnCaption(i, captions[static_cast<size_t>(i)]);
                   }});
}

}  // namespace velk::ui
