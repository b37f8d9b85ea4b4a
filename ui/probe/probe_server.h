#pragma once
// The program side of the test probe: a hidden window that answers the
// commands of velk_probe_client. Only test builds link it (velk::ui_probe),
// and there it exists only when the environment variable VELK_PROBE is set. Commands run on the user-interface thread, also while a
// modal message box is open (its loop dispatches the sent WM_COPYDATA).
//
// Queries answer at once, and so do the answers to a system dialog (dialogset,
// dialogpress), which has its own loop. Actions (click, settext, keys, focus,
// mouse, setsel, select, menu, close, throw, mark) are posted to the probe window and answered with a ticket, so that an action
// which opens a modal box never blocks the client; "status <ticket>" tells
// pending -> running -> done ("running" while the action waits on a modal box).
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "velk/probe/protocol.h"
#include "velk/ui/application.h"

namespace velk::ui::probe {

class ProbeServer : public ProbeHost {
 public:
  ProbeServer();
  ~ProbeServer() override;
  ProbeServer(const ProbeServer&) = delete;
  ProbeServer& operator=(const ProbeServer&) = delete;

  HWND Window() const { return window_; }

 private:
  enum class ActionState { Pending, Running, Done };
  struct Action {
    std::function<void()> run;
    ActionState state = ActionState::Pending;
  };

  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::string Answer(std::string_view request);
  velk::probe::Rows Execute(const velk::probe::Row& command);
  velk::probe::Rows Post(std::function<void()> action);
  // Posts `act` on the component named `name` as a T, looked up again when
  // the action runs (by then it may be gone).
  template <class T, class F>
  velk::probe::Rows PostOn(std::string name, F act);
  void RunAction(int ticket);

  HWND window_ = nullptr;
  std::map<int, Action> actions_;
  std::shared_ptr<velk::probe::Rows> shellLog_ = std::make_shared<velk::probe::Rows>();
  int nextTicket_ = 0;
};

}  // namespace velk::ui::probe
