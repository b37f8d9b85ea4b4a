#include "velk/htmlview/win_platform.h"

#include "velk/htmlview/gdi_canvas.h"
#include "velk/ui/message_box.h"
#include "velk/ui/timer.h"

namespace velk::htmlview {

namespace {

// The framework's timer fires through a guarded window procedure, so an
// error in a tick reaches the application's handler, never Windows.
class UiTimer : public ViewerTimer {
 public:
  UiTimer() {
    timer_.SetEnabled(false);
    timer_.OnTimer = [this](ui::Component*) {
      if (OnTimer) OnTimer();
    };
  }
  void SetEnabled(bool enabled) override { timer_.SetEnabled(enabled); }
  bool Enabled() const override { return timer_.Enabled(); }
  void SetInterval(unsigned milliseconds) override { timer_.SetInterval(milliseconds); }
  unsigned Interval() const override { return timer_.Interval(); }

 private:
  ui::Timer timer_{nullptr};
};

}  // namespace

std::unique_ptr<ViewerTimer> WinViewerPlatform::CreateTimer() { return std::make_unique<UiTimer>(); }

void WinViewerPlatform::ShowErrorMessage(const std::string& text) {
  ui::ShowMessageBox(text, ui::MessageKind::Error, ui::MessageButtons::Ok);
}

FontCache& WinViewerPlatform::Fonts() { return GdiFontCache(); }

WindowControl::WindowControl(HWND window)
    : window_(window), bounds_(ReadBounds()), visible_((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) {}

RECT WindowControl::ReadBounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void WindowControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != askedWidth_ || height != askedHeight_;
  if (!resized && left == bounds_.left && top == bounds_.top) return;
  if (!resized && !visible_) {
    // A hidden window's place matters only once it shows: it goes there
    // with the show, in one request.
    OffsetRect(&bounds_, left - bounds_.left, top - bounds_.top);
    movePending_ = true;
    return;
  }
  SetWindowPos(window_, nullptr, left, top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (resized ? 0 : SWP_NOSIZE));
  movePending_ = false;
  if (resized) {
    askedWidth_ = width;
    askedHeight_ = height;
    bounds_ = ReadBounds();
  } else {
    OffsetRect(&bounds_, left - bounds_.left, top - bounds_.top);
  }
}

void WindowControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (visible && movePending_)
    SetWindowPos(window_, nullptr, bounds_.left, bounds_.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  else
    ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
  movePending_ = false;
  visible_ = visible;
}

bool WindowControl::Focused() const {
  HWND focus = GetFocus();
  return focus && (focus == window_ || IsChild(window_, focus));
}

}  // namespace velk::htmlview
