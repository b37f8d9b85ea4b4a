/*
 * Runs timers whose ticks all arrive at one hidden message-only window, created on first use. Each
 * timer takes a new id and registers itself in a process-wide map from id to object. On WM_TIMER
 * the window procedure looks up the id and fires that timer's OnTimer. A timer runs only while it
 * is enabled with a nonzero interval, and each change restarts it through Update.
 */
#include "velk/ui/timer.h"

#include <windows.h>

#include <map>

#include "velk/ui/application.h"

namespace velk::ui {

namespace {

constexpr char kTimerClass[] = "VelkTimerWindow";

std::map<UINT_PTR, Timer*>& Timers() {
  static auto* timers = new std::map<UINT_PTR, Timer*>();
  return *timers;
}

LRESULT CALLBACK TimerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded<LRESULT>(0, [&] {
    // An id that is missing from the map belongs to a destroyed timer, so a tick still queued for
    // it is ignored.
    auto found = Timers().find(wParam);
    if (found != Timers().end()) {
      // A copy: the handler may free its own timer.
      NotifyEvent onTimer = found->second->OnTimer;
      Fire(onTimer, found->second);
    }
    return LRESULT{0};
  });
}

// One hidden window receives the WM_TIMER of every timer.
HWND TimerWindow() {
  static HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TimerWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kTimerClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }();
  return window;
}

UINT_PTR NextTimerId() {
  static UINT_PTR id = 0;
  // Ids start at 1 and only grow, so no two timers in the process share one.
  return ++id;
}

}  // namespace

Timer::Timer(Component* owner) : Component(owner), id_(static_cast<unsigned>(NextTimerId())) {
  Timers()[id_] = this;
  Update();
}

Timer::~Timer() {
  if (running_) KillTimer(TimerWindow(), id_);
  Timers().erase(id_);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void Timer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Update();
}

void Timer::Update() {
  if (running_) KillTimer(TimerWindow(), id_);
  running_ = enabled_ && interval_ > 0;
  // If SetTimer fails, running_ stays false, so neither the destructor nor the next Update kills a
  // timer that was never set.
  if (running_) running_ = SetTimer(TimerWindow(), id_, interval_, nullptr) != 0;
}

}  // namespace velk::ui
