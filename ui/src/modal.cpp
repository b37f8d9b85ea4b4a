/*
 * Runs a form modally: disables each other visible, enabled window of the thread, shows the form,
 * and pumps messages until the form is hidden or gone, then enables again only the windows it
 * disabled that still exist.
 */
#include "velk/ui/modal.h"

#include <vector>

#include "velk/ui/application.h"

namespace velk::ui {

namespace {

struct Disabled {
  HWND except;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
  auto* disabled = reinterpret_cast<Disabled*>(data);
  if (window != disabled->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

void ShowModal(Form& form) {
  const HWND window = form.Handle();
  Disabled disabled{window, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
  form.Show();
  SetForegroundWindow(window);
  MSG message{};
  while (IsWindow(window) && IsWindowVisible(window)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT is posted again so the outer message loop ends too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    Application.HandleQueuedMessage(message);
    if (Application.Terminated()) break;
  }
  for (HWND w : disabled.windows)
    if (IsWindow(w)) EnableWindow(w, TRUE);
}

}  // namespace velk::ui
