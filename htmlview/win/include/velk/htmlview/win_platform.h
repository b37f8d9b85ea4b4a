#pragma once
// The document's platform over the form framework: a framework timer, the
// framework's message boxes (which tests replace through their hook), and
// windowed controls placed by handle.
#include <windows.h>

#include <memory>
#include <string>

#include "velk/htmlview/platform.h"

namespace velk::ui {
class Control;
}

namespace velk::htmlview {

// A form control's window over a system control.
class WinFormWindow : public FormWindow {
 public:
  // The system control that takes input (a radio button's, not its panel's).
  virtual HWND InputHandle() const = 0;
  // The window placed on the panel (a radio button's panel).
  virtual HWND PlacedHandle() const = 0;
};

class WinViewerPlatform : public ViewerPlatform {
 public:
  std::unique_ptr<ViewerTimer> CreateTimer() override;
  // An error box with an OK button, titled with the application's title.
  void ShowErrorMessage(const std::string& text) override;
  // The process's GDI fonts (GdiFontCache).
  FontCache& Fonts() override;
  // Form controls' windows, on `parent` (the viewer's paint panel); none
  // before a parent is given.
  std::unique_ptr<FormWindow> CreateFormWindow(const FormWindowRequest& request) override;
  void SetFormParent(ui::Control* parent) { formParent_ = parent; }

 private:
  ui::Control* formParent_ = nullptr;
};

// A child window as a placed control (not owned: its parent frees it).
// Its place and visibility are read from the window once; after that every
// move and show goes through here, so they are known without asking the
// window server; a move or show that changes nothing is not sent, and a
// hidden window is moved with its next show. A window that takes the size it
// is given (`sizeAsAsked`) is resized with its next show too; one that picks
// its own size (a combo box its height) is resized at once, so that its size
// can be read back.
class WindowControl : public PlacedControl {
 public:
  explicit WindowControl(HWND window, bool sizeAsAsked = true);
  HWND Handle() const { return window_; }
  void SetBounds(int left, int top, int width, int height) override;
  int Left() const override { return bounds_.left; }
  int Top() const override { return bounds_.top; }
  int Width() const override { return bounds_.right - bounds_.left; }
  int Height() const override { return bounds_.bottom - bounds_.top; }
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  // The focus is in the window or in one of its children.
  bool Focused() const override;

 private:
  RECT ReadBounds() const;  // in the parent's client coordinates
  HWND window_;
  RECT bounds_{};
  // The size last asked for (at first the one the window has): a combo box
  // keeps a height of its own.
  int askedWidth_ = -1, askedHeight_ = -1;
  bool sizeAsAsked_ = true;
  bool visible_ = false;
  bool movePending_ = false;  // hidden, and not yet where bounds_ says
};

}  // namespace velk::htmlview
