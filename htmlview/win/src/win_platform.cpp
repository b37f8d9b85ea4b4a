/*
 * The Windows side of the viewer's platform: ticks from the framework's timer, errors in a message
 * box and fonts from the shared GDI cache. WindowControl keeps a child window's place in its
 * parent's coordinates, the size last asked for and whether it shows, and holds back the move of a
 * hidden window until it is shown.
 */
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
  // The timer starts off, and a tick reaches OnTimer only when one is set.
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

// The asked size starts as the window's present size, read in its parent's coordinates.
WindowControl::WindowControl(HWND window, bool sizeAsAsked)
    : window_(window),
      bounds_(ReadBounds()),
      askedWidth_(bounds_.right - bounds_.left),
      askedHeight_(bounds_.bottom - bounds_.top),
      sizeAsAsked_(sizeAsAsked),
      visible_((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) {}

// The window's screen rectangle is mapped into its parent's client coordinates.
RECT WindowControl::ReadBounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A call that changes nothing is ignored. A hidden window is moved now only when it is resized and
// sizes itself, since its real size must then be read back; otherwise its bounds are recorded for
// the show.
void WindowControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != askedWidth_ || height != askedHeight_;
  if (!resized && left == bounds_.left && top == bounds_.top) return;
  const bool sent = visible_ || (resized && !sizeAsAsked_);
  if (sent)
    SetWindowPos(window_, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (resized ? 0 : SWP_NOSIZE));
  // A hidden window's place (and a size it takes as given) matter only once
  // it shows: it goes there with the show, in one request.
  movePending_ = !sent;
  if (!resized)
    OffsetRect(&bounds_, left - bounds_.left, top - bounds_.top);
  else if (sizeAsAsked_)
    bounds_ = {left, top, left + width, top + height};
  else
    bounds_ = ReadBounds();
  askedWidth_ = width;
  askedHeight_ = height;
}

// A held-back move is made together with the show, in one request.
void WindowControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (visible && movePending_)
    SetWindowPos(window_, nullptr, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  else
    ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
  movePending_ = false;
  visible_ = visible;
}

// Focus on any descendant of the window counts as focus on it.
bool WindowControl::Focused() const {
  HWND focus = GetFocus();
  return focus && (focus == window_ || IsChild(window_, focus));
}

}  // namespace velk::htmlview
