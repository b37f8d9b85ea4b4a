#pragma once
// What the probe reads from the program: components by name, their
// properties, the real menu bar, tabs, message boxes and windows.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "velk/probe/protocol.h"

namespace velk::ui {
class Component;
class Form;
}  // namespace velk::ui

namespace velk::ui::probe {

// A command the probe cannot carry out; its message is the answer.
class ProbeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Name" searches every form (and forms by their own name); "Form.Name"
// searches one form. nullptr if there is none.
Component* FindByName(std::string_view name);
Component* RequireByName(std::string_view name);  // throws ProbeError
Form* RequireForm(std::string_view name);         // "" means the main form

velk::probe::Rows ReadProperty(Component* component, std::string_view property);
velk::probe::Rows ListChildren(Form* form);
// The text a grid shows in a cell (0-based row and column).
velk::probe::Rows ReadCell(Component* grid, int row, int column);
velk::probe::Rows ReadMenuTree(HMENU menu);
// The command of the item at a path of captions such as "&Opções|&Legenda"
// (each caption as shown, or without its '&'); throws ProbeError.
int FindMenuCommand(HMENU menu, std::string_view path);
velk::probe::Rows ListTabs(Component* pageControl);
velk::probe::Rows ReadOpenBox();
void PressBoxButton(std::string_view button);
velk::probe::Rows ListTopWindows(HWND except);

// The open system dialog (file, font, print): "none", or its caption and
// window handle and then one row per control: item number, class, text, visible, enabled, its
// rectangle (left, top, right, bottom from the dialog window's corner) and its
// window style in hexadecimal.
velk::probe::Rows ReadOpenDialog();
// A control of the open dialog given the text, as a user types or picks it.
void SetDialogItem(int id, const std::string& text);
// Presses a button of the open dialog (IDOK 1, IDCANCEL 2 ...).
void PressDialogButton(int id);
// Types into an item of the open dialog: its text, then the last key's release.
void TypeDialogItem(int id, const std::string& text);
// Clicks the open dialog's button that shows `text` ("&" marks aside).
void ClickDialogButton(const std::string& text);
// Asks the open dialog to close, as its close box does (WM_CLOSE).
void CloseOpenDialog();

}  // namespace velk::ui::probe
