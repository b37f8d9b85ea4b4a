#include "velk/ui/modal.h"

#include <vector>

#include "velk/scope_guard.h"
#include "velk/ui/application.h"

namespace velk::ui {

namespace {

struct Disabled {
  HWND except;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data) {
  auto* disabled = reinterpret_cast<Disabled*>(data);
  if (window != disabled->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

void MakeDialogFrame(Form& form) {
  HWND window = form.Handle();
  LONG style = GetWindowLongA(window, GWL_STYLE);
  style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  SetWindowLongA(window, GWL_STYLE, style | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME);
  SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - form.Width()) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - form.Height()) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void ShowModal(Form& form) {
  HWND window = form.Handle();
  Disabled disabled{window, {}};
  EnumThreadWindows(GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabled));
  const auto enable = OnScopeExit([&] {
    for (HWND w : disabled.windows)
      if (IsWindow(w)) EnableWindow(w, TRUE);
  });
  form.Show();
  SetForegroundWindow(window);
  while (IsWindow(window) && IsWindowVisible(window) && !Application.Terminated()) {
    MSG message{};
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the main loop must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    Application.HandleQueuedMessage(message);
  }
}

}  // namespace velk::ui
