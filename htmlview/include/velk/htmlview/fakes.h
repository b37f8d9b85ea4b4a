#pragma once
// Native stand-ins for the platform interfaces: they record what the
// document asked for, and a test drives them (a timer tick, the focus).
#include <string>
#include <vector>

#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/form_controls.h"
#include "velk/htmlview/platform.h"

namespace velk::htmlview {

class FakeTimer : public ViewerTimer {
 public:
  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    changes.push_back(enabled);
  }
  bool Enabled() const override { return enabled_; }
  void SetInterval(unsigned milliseconds) override { interval_ = milliseconds; }
  unsigned Interval() const override { return interval_; }
  // Runs OnTimer as the timer would, when enabled.
  void Tick() {
    if (enabled_ && OnTimer) OnTimer();
  }
  std::vector<bool> changes;  // every SetEnabled, in order

 private:
  bool enabled_ = false;
  unsigned interval_ = 1000;
};

// The placement and visibility a platform control keeps, in memory.
template <class Base>
class FakePlaced : public Base {
 public:
  void SetBounds(int left, int top, int width, int height) override {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
  }
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }
  bool Focused() const override { return focused; }
  bool focused = false;

 protected:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
};

class FakeControl : public FakePlaced<PlacedControl> {
 public:
  FakeControl(int width = 0, int height = 0) {
    width_ = width;
    height_ = height;
  }
};

class FakePlatform;

class FakeFormWindow : public FakePlaced<FormWindow> {
 public:
  explicit FakeFormWindow(FakePlatform* platform) : platform_(platform) {}
  ~FakeFormWindow() override;
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
  void SetItems(const std::vector<std::string>& i) override {
    items = i;
    selected.assign(i.size(), false);
    index = -1;
  }
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i; }
  bool ItemSelected(int i) const override { return i >= 0 && static_cast<std::size_t>(i) < selected.size() && selected[static_cast<std::size_t>(i)]; }
  void SetItemSelected(int i, bool s) override {
    if (i >= 0 && static_cast<std::size_t>(i) < selected.size()) selected[static_cast<std::size_t>(i)] = s;
  }
  void ScrollToTop() override { topIndex = 0; }
  std::vector<std::string> Lines() const override { return lines; }
  void SetLines(const std::vector<std::string>& l) override { lines = l; }
  void CaretToStart() override { caret = 0; }
  int TextWidth(const std::string& t) const override { return 8 * static_cast<int>(t.size()); }
  int TextHeight(const std::string&) const override { return 16; }
  void SetClientSize(int width, int height) override { SetBounds(left_, top_, width, height < 0 ? 21 : height); }

  // What a user does: a key typed (false when the control dropped it).
  bool Type(char key) {
    if (OnKeyPress) OnKeyPress(key);
    return key != 0;
  }

  std::string text;
  bool checked = false;
  std::vector<std::string> items, lines;
  std::vector<bool> selected;
  int index = -1, topIndex = -1, caret = -1;

 private:
  FakePlatform* platform_;
};

class FakePlatform : public ViewerPlatform {
 public:
  std::unique_ptr<ViewerTimer> CreateTimer() override {
    auto timer = std::make_unique<FakeTimer>();
    timers.push_back(timer.get());
    return timer;
  }
  void ShowErrorMessage(const std::string& text) override { messages.push_back(text); }
  FontCache& Fonts() override { return fonts; }
  // Windows that keep their state in memory; text is measured 8 pixels a
  // character, 16 high, and the client area is the window.
  std::unique_ptr<FormWindow> CreateFormWindow(const FormWindowRequest& request) override;

  std::vector<FakeFormWindow*> windows;     // every window made, in order
  std::vector<FormWindowRequest> windowRequests;  // what each was made for
  FontCache fonts{std::make_unique<FakeFontMaker>()};

  std::vector<FakeTimer*> timers;  // not owned: the document owns its timer
  std::vector<std::string> messages;
};

inline std::unique_ptr<FormWindow> FakePlatform::CreateFormWindow(const FormWindowRequest& request) {
  auto window = std::make_unique<FakeFormWindow>(this);
  windows.push_back(window.get());
  windowRequests.push_back(request);
  return window;
}

// A freed window leaves the list, so a test sees which windows still live.
inline FakeFormWindow::~FakeFormWindow() {
  auto& list = platform_->windows;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) list[i] = nullptr;
}

}  // namespace velk::htmlview
