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

class FakeControl : public PlacedControl {
 public:
  FakeControl(int width = 0, int height = 0) : width_(width), height_(height) {}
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

 private:
  int left_ = 0, top_ = 0, width_, height_;
  bool visible_ = true;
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
  // Controls of fixed sizes by kind, as the fake measurer sizes text.
  std::unique_ptr<PlacedControl> CreateControl(int kind) override {
    switch (kind) {
      case kRadioControl:
      case kCheckBoxControl: return std::make_unique<FakeControl>(13, 13);
      case kButtonControl: return std::make_unique<FakeControl>(75, 25);
      case kTextAreaControl:
      case kListBoxControl: return std::make_unique<FakeControl>(150, 60);
      default: return std::make_unique<FakeControl>(150, 21);
    }
  }

  FontCache fonts{std::make_unique<FakeFontMaker>()};

  std::vector<FakeTimer*> timers;  // not owned: the document owns its timer
  std::vector<std::string> messages;
};

}  // namespace velk::htmlview
