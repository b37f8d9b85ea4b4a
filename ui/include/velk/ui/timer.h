#pragma once
// Timer: fires OnTimer every Interval milliseconds while enabled, on the
// user-interface thread (through a hidden window's WM_TIMER).
#include "velk/ui/component.h"
#include "velk/ui/events.h"

namespace velk::ui {

class Timer : public Component {
 public:
  explicit Timer(Component* owner);
  ~Timer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);  // 0 stops the timer

  NotifyEvent OnTimer;
  const char* ClassName() const override { return "Timer"; }

 private:
  void Update();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  unsigned id_;
  bool running_ = false;
};

}  // namespace velk::ui
