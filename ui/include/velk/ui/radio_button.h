#pragma once
// A radio button that stands on its own: a click checks it and fires
// OnClick; unchecking the others of its kind is the program's (each button
// may have a handler of its own).
#include "velk/ui/control.h"

namespace velk::ui {

class RadioButton : public Control {
 public:
  RadioButton(Component* owner, Control* parent);
  bool Checked() const;
  void SetChecked(bool checked);  // does not fire OnClick
  void Click() override;          // checks, then fires OnClick
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "RadioButton"; }

 protected:
  void CommandNotify(WORD code) override;
};

}  // namespace velk::ui
