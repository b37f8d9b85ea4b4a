#pragma once
// What the document needs from the windowing system, behind small
// interfaces: a timer, error message boxes, and the windowed controls of
// forms (placement and focus). The program implements them over Windows
// (win_platform.h); native tests use the fakes of fakes.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The windowed control of a form control, as the form controls drive it:
// one interface for every kind, each kind using its own share (an edit its
// text, a check box its mark, a list its items and selection, a memo its
// lines). Events arrive on the thread of the user interface.
class FormWindow : public PlacedControl {
 public:
  // The text of an edit or memo, the caption of a button.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string& text) {}
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool checked) {}
  // List and combo boxes.
  virtual void SetItems(const std::vector<std::string>& items) {}
  virtual int ItemIndex() const { return -1; }
  virtual void SetItemIndex(int index) {}
  virtual bool ItemSelected(int index) const { return false; }
  virtual void SetItemSelected(int index, bool selected) {}
  virtual void ScrollToTop() {}
  // Memos: the lines; the caret to the start with nothing selected.
  virtual std::vector<std::string> Lines() const { return {}; }
  virtual void SetLines(const std::vector<std::string>& lines) {}
  virtual void CaretToStart() {}
  // The size of a text in the control's own font.
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight(const std::string& text) const = 0;
  // The outer size for a client area of this size (a combo box keeps the
  // height the system gives it when `height` is negative).
  virtual void SetClientSize(int width, int height) = 0;

  std::function<void()> OnClick, OnEnter, OnExit;
  std::function<void(char& key)> OnKeyPress;
};

// What a form control asks of its window.
struct FormWindowRequest {
  enum Kind { Edit, Button, CheckBox, Radio, ListBox, Combo, Memo } kind = Edit;
  std::string fontName;  // empty: the system's; else at 10 points
  bool password = false;
  int maxLength = 0;       // 0: no limit
  bool multiSelect = false;
  bool wordWrap = false;   // memos: word wrap and a vertical bar, else both bars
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
  // A form control's window on the viewer's paint panel, out of sight; none
  // where the platform has no windows to give.
  virtual std::unique_ptr<FormWindow> CreateFormWindow(const FormWindowRequest& request) { return nullptr; }
};

}  // namespace velk::htmlview
