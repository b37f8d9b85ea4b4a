#pragma once
// ToolBar: a row of tool buttons with pictures, their hints shown as
// tooltips. A button is plain, a toggle, or one of a group of which one is
// down at a time. Other controls (an edit, a label) may stand on the bar
// after its buttons.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "velk/ui/control.h"
#include "velk/ui/font.h"

namespace velk::ui {

class ToolBar;

enum class ToolStyle { Button, Toggle, GroupMember };

class ToolButton : public Component {
 public:
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Down() const;
  void SetDown(bool down);  // does not fire OnClick
  const std::string& Hint() const { return hint_; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  ToolStyle Style() const { return style_; }
  int Command() const { return command_; }

  // What a user's click does: a toggle changes state, a group member goes
  // down (and the others of its group up); then OnClick.
  void Click();
  NotifyEvent OnClick;

  // "enabled", "down", "hint", "tooltip" (the text the tooltip shows), "tag".
  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "ToolButton"; }

 private:
  friend class ToolBar;
  ToolButton(ToolBar& bar, std::string hint, ToolStyle style, int command);
  ToolBar& bar_;
  std::string hint_;
  ToolStyle style_;
  int command_;
  int tag_ = 0;
};

class ToolBar : public Control {
 public:
  ToolBar(Component* owner, Control* parent);
  ~ToolBar() override;

  // A 16 x 16 picture drawn from one character of `font` (a symbol font's
  // glyph); its index for AddButton.
  int AddGlyph(const Font& font, char glyph, COLORREF color = RGB(0, 0, 0));
  // A button owned by the bar's owner; `picture` from AddGlyph. Adjacent
  // GroupMember buttons form one group.
  ToolButton* AddButton(const char* name, std::string hint, int picture, ToolStyle style = ToolStyle::Button);
  void AddSeparator(int width = 8);
  // The right edge of the last button, where further controls may stand.
  int ButtonsRight() const;
  HWND BarWindow() const { return bar_; }
  const char* ClassName() const override { return "ToolBar"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class ToolButton;
  // The common control covers its buttons only: what stands beside them
  // (a label, an edit) is on the bar's own window, where it is painted.
  void FitBar();
  HWND bar_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::vector<ToolButton*> buttons_;
  int nextCommand_ = 100;
};

}  // namespace velk::ui
