#pragma once
// What the document needs from the windowing system, behind small
// interfaces: a timer, error message boxes, and the windowed controls of
// forms (placement and focus). The program implements them over Windows
// (win_platform.h); native tests use the fakes of fakes.h.
#include <functional>
#include <memory>
#include <string>

#include "velk/htmlview/font_cache.h"

namespace velk::htmlview {

// Fires OnTimer every Interval milliseconds while enabled, on the thread of
// the user interface.
class ViewerTimer {
 public:
  virtual ~ViewerTimer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetInterval(unsigned milliseconds) = 0;
  virtual unsigned Interval() const = 0;
  std::function<void()> OnTimer;
};

// A windowed control that the document positions on its paint panel.
class PlacedControl {
 public:
  virtual ~PlacedControl() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // Whether the screen's focus is in this control.
  virtual bool Focused() const = 0;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
};

class ViewerPlatform {
 public:
  virtual ~ViewerPlatform() = default;
  // A new timer, disabled.
  virtual std::unique_ptr<ViewerTimer> CreateTimer() = 0;
  // A modal error box with an OK button; every box of the document goes
  // through here, so a test can replace it.
  virtual void ShowErrorMessage(const std::string& text) = 0;
  // The fonts shared by every document of the process.
  virtual FontCache& Fonts() = 0;
  // The windowed control of a form control's kind (form_controls.h); none
  // where the platform has no such control yet.
  virtual std::unique_ptr<PlacedControl> CreateControl(int kind) { return nullptr; }
};

}  // namespace velk::htmlview
