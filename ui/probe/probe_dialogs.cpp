// The system's own dialogs (open, save, font, print) as the probe sees them:
// ordinary dialog windows of the program that are not its message boxes.
// Controls are named by their dialog item numbers.
#include <algorithm>
#include <cstdio>

#include "probe_queries.h"
#include "velk/ui/message_box.h"

namespace velk::ui::probe {

using velk::probe::Row;
using velk::probe::Rows;

namespace {

// Reads the class name, cut to the 63 characters the buffer holds. "#32770" picks dialogs below,
// and "Button" and "ComboBox" pick control kinds.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The buffer is one larger than the reported length, to hold the terminator. The string is then
// cut to what was actually copied, so a failed read (0) gives the empty string.
std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

// EnumThreadWindows callback. It stops at the first visible "#32770" window that is not one of the
// program's open message boxes and stores it through data. Returning FALSE ends the enumeration.
BOOL CALLBACK FindDialog(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<HWND*>(data);
  if (!IsWindowVisible(window) || ClassOf(window) != "#32770") return TRUE;
  for (const OpenMessageBox& box : OpenMessageBoxes())
    if (box.window == window) return TRUE;
  *found = window;
  return FALSE;
}

// The dialog whose corner the rectangles are measured from, and the rows so far, starting with the
// header row.
struct Collect {
  HWND dialog;
  Rows rows;
};

// EnumChildWindows recurses, so this runs for every descendant, not only direct children.
// Rectangles are screen coordinates minus the dialog's top-left corner: a dialog at (100,50) and a
// button at (180,300)-(255,323) give 80 250 155 273.
BOOL CALLBACK CollectItem(HWND window, LPARAM data) {
  auto* collect = reinterpret_cast<Collect*>(data);
  RECT r{}, origin{};
  GetWindowRect(window, &r);
  GetWindowRect(collect->dialog, &origin);
  char style[16];
  std::snprintf(style, sizeof style, "%08lX", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
  collect->rows.push_back(Row{std::to_string(GetDlgCtrlID(window)), ClassOf(window), TextOf(window),
                              IsWindowVisible(window) ? "1" : "0", IsWindowEnabled(window) ? "1" : "0",
                              std::to_string(r.left - origin.left), std::to_string(r.top - origin.top),
                              std::to_string(r.right - origin.left), std::to_string(r.bottom - origin.top), style});
  return TRUE;
}

// Lets "&Open" and "Open" compare equal.
std::string WithoutAmpersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

struct TextSearch {
  std::string text;
  HWND found;
};

// Takes the first visible Button-class window whose caption equals the wanted text once both lose
// their '&' marks.
BOOL CALLBACK FindButtonByText(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TextSearch*>(data);
  if (ClassOf(window) != "Button" || !IsWindowVisible(window)) return TRUE;
  if (WithoutAmpersands(TextOf(window)) != WithoutAmpersands(search->text)) return TRUE;
  search->found = window;
  return FALSE;
}

struct ItemSearch {
  int id;
  HWND found;
};

// Matches by control ID at any depth. When two controls share an ID, the first in enumeration
// order wins.
BOOL CALLBACK FindItem(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ItemSearch*>(data);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

// Only windows of the calling thread are searched, so the dialog must belong to the thread
// handling the probe's messages. Returns nullptr when no dialog is open.
HWND OpenDialogWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

Rows ReadOpenDialog() {
  HWND dialog = OpenDialogWindow();
  if (!dialog) return {Row{"none"}};
  char handle[24];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(dialog));
  Collect collect{dialog, {Row{"open", TextOf(dialog), handle}}};
  EnumChildWindows(dialog, &CollectItem, reinterpret_cast<LPARAM>(&collect));
  return collect.rows;
}

// Throws ProbeError when no dialog is open or the ID is not found. When dialogOut is given, it
// receives the dialog.
HWND RequireDialogItem(int id, HWND* dialogOut) {
  HWND dialog = OpenDialogWindow();
  if (!dialog) throw ProbeError("no dialog is open");
  ItemSearch search{id, nullptr};
  EnumChildWindows(dialog, &FindItem, reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw ProbeError("the dialog has no item " + std::to_string(id));
  if (dialogOut) *dialogOut = dialog;
  return search.found;
}

void SetDialogItem(int id, const std::string& text) {
  HWND item = RequireDialogItem(id, nullptr);
  // Notifications go to the item's direct parent, which may be a pane inside the dialog rather
  // than the dialog itself.
  HWND parent = GetParent(item);
  if (ClassOf(item) == "ComboBox") {
    // A listed entry is picked as a user picks it; the text is set as well
    // for combos that also take typing.
    const LRESULT at = SendMessageA(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    // With -1 the whole list is searched. CB_ERR means the text is not listed, and then only the
    // edit text is set.
    if (at != CB_ERR) {
      SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
    }
    SetWindowTextA(item, text.c_str());
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(item));
    return;
  }
  // The text is set and EN_CHANGE is sent synchronously, so the dialog has reacted before the
  // answer goes back.
  SetWindowTextA(item, text.c_str());
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(item));
}

void PressDialogButton(int id) {
  HWND dialog = nullptr;
  HWND item = RequireDialogItem(id, &dialog);
  // Posted, not sent: the command returns before the dialog handles the click, which may close the
  // dialog or start a modal loop.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}

}  // namespace velk::ui::probe

namespace velk::ui::probe {

// No change notification is sent here. Instead a posted End key-up (repeat count 1, previous-state
// and transition bits set) lets the control react as it would to typing.
void TypeDialogItem(int id, const std::string& text) {
  HWND item = RequireDialogItem(id, nullptr);
  SetWindowTextA(item, text.c_str());
  PostMessageA(item, WM_KEYUP, VK_END, 0xC0000001);
}

// Throws if the button is missing or disabled. BM_CLICK is posted, so the button does its own
// click handling later, from the message loop.
void ClickDialogButton(const std::string& text) {
  HWND dialog = OpenDialogWindow();
  if (!dialog) throw ProbeError("no dialog is open");
  TextSearch search{text, nullptr};
  EnumChildWindows(dialog, &FindButtonByText, reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw ProbeError("the dialog has no button " + text);
  if (!IsWindowEnabled(search.found)) throw ProbeError("the button " + text + " is disabled");
  PostMessageA(search.found, BM_CLICK, 0, 0);
}

void CloseOpenDialog() {
  HWND dialog = OpenDialogWindow();
  if (!dialog) throw ProbeError("no dialog is open");
  PostMessageA(dialog, WM_CLOSE, 0, 0);
}

}  // namespace velk::ui::probe
