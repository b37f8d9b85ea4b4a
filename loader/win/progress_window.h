#pragma once
// The loader's progress window: a bordered box with the kit's picture and a
// bar. There is no message loop: every change is drawn at once and the
// messages it causes are handled before the work goes on.
#include <windows.h>

#include "velk/win_handles.h"

namespace velk::loader {

class ProgressWindow {
 public:
  // Registers the class and makes the window, still hidden.
  explicit ProgressWindow(HINSTANCE instance);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void Show();
  void SetPosition(int percent);
  HWND Handle() const { return window_; }

  // Handles whatever is queued for this thread's windows.
  static void HandlePending();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND bar_ = nullptr;
  win::GdiObject<HBITMAP> bitmap_;
};

}  // namespace velk::loader
