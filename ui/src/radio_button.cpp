/*
 * Wraps a native radio button whose checked state lives in the window: Checked and SetChecked read
 * and write it by message. A BN_CLICKED notification runs Click, which checks this button and
 * fires OnClick; unchecking any other button is left to the program.
 */
#include "velk/ui/radio_button.h"

namespace velk::ui {

RadioButton::RadioButton(Component* owner, Control* parent) : Control(owner) {
  // BS_RADIOBUTTON, not the automatic kind: the program decides which
  // buttons go off.
  CreateHandle(parent, {.windowClass = "BUTTON", .style = WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON,
                        .width = 113, .height = 17});
}

bool RadioButton::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetChecked(bool checked) {
  SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void RadioButton::Click() {
  SetChecked(true);
  Fire(OnClick, this);
}

bool RadioButton::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "checked") {
    value = FlagText(Checked());
    return true;
  }
  return Control::ReadProperty(property, value);
}

void RadioButton::CommandNotify(WORD code) {
  if (code == BN_CLICKED) Click();
}

}  // namespace velk::ui
