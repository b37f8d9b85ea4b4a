#pragma once
// StatusBar: a bar of text panels along the bottom of its parent.
#include <string>
#include <vector>

#include "velk/ui/control.h"

namespace velk::ui {

enum class PanelAlignment { Left, Center, Right };

struct StatusPanel {
  int width;  // pixels; the last panel takes the rest
  PanelAlignment alignment = PanelAlignment::Left;
};

class StatusBar : public Control {
 public:
  StatusBar(Component* owner, Control* parent);
  void SetPanels(std::vector<StatusPanel> panels);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int index) const;
  void SetPanelText(int index, std::string text);
  void SetBounds(int left, int top, int width, int height) override;
  // "panel0", "panel1" ...: a panel's text.
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "StatusBar"; }

 private:
  void ApplyParts();
  std::vector<StatusPanel> panels_;
  std::vector<std::string> texts_;
};

}  // namespace velk::ui
