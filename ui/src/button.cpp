/*
 * Wraps the push button and the check box as controls. Each one creates its BUTTON window with a
 * default size and turns BN_CLICKED into its click handling.
 */
#include "velk/ui/std_controls.h"

namespace velk::ui {

Button::Button(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent,
               {.windowClass = "BUTTON", .style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, .width = 75, .height = 25});
}

void Button::CommandNotify(WORD code) {
  if (code == BN_CLICKED) Click();
}

CheckBox::CheckBox(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent,
               {.windowClass = "BUTTON", .style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, .width = 97, .height = 17});
}

bool CheckBox::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
  SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A click from code toggles the box before firing OnClick, whereas a user click arrives through
// CommandNotify already toggled.
void CheckBox::Click() {
  SetChecked(!Checked());
  Fire(OnClick, this);
}

bool CheckBox::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "checked") {
    // The state is reported through FlagText, and other properties go to Control.
    value = FlagText(Checked());
    return true;
  }
  return Control::ReadProperty(property, value);
}

void CheckBox::CommandNotify(WORD code) {
  // The box has already toggled itself.
  if (code == BN_CLICKED) Fire(OnClick, this);
}

}  // namespace velk::ui
