#pragma once
// A ruler above a text: a strip that draws its caption from the left with
// the tabs expanded (tick marks at the tab stops), and markers on it that
// report the mouse so that the program can drag them.
#include <functional>

#include "velk/ui/std_controls.h"

namespace velk::ui {

// x and y in the control's own client coordinates.
using MouseEvent = std::function<void(Component* Sender, int x, int y)>;

class Ruler : public Control {
 public:
  Ruler(Component* owner, Control* parent);
  void SetText(std::string_view text) override;
  NotifyEvent OnResize;
  const char* ClassName() const override { return "Ruler"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A label that can be dragged: the mouse's button and moves while it is
// down come as events (the mouse is captured between down and up).
class RulerMarker : public Label {
 public:
  RulerMarker(Component* owner, Control* parent);
  MouseEvent OnMouseDown;
  MouseEvent OnMouseMove;
  MouseEvent OnMouseUp;
  const char* ClassName() const override { return "RulerMarker"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace velk::ui
