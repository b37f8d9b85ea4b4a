#pragma once
// A child window's picture as the screen shows it. WM_PRINT asks a window
// for its client area only (the system's own handling leaves out the frame
// and the scroll bars, which it paints itself on the screen); here the
// client area comes through WM_PRINT at its place inside the window, and
// the frame and scroll bars are drawn with the system's own parts.
#include <windows.h>

namespace velk::htmlview {

// Draws `window` (a child window, with its children) with its top-left
// corner at (x, y) of `dc`.
void PrintWholeWindow(HWND window, HDC dc, int x, int y);

}  // namespace velk::htmlview
