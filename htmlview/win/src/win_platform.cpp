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

RECT WindowControl::Bounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void WindowControl::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowControl::SetVisible(bool visible) { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

bool WindowControl::Visible() const { return (GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

bool WindowControl::Focused() const {
  HWND focus = GetFocus();
  return focus && (focus == window_ || IsChild(window_, focus));
}

}  // namespace velk::htmlview
