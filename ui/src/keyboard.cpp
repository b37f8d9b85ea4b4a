/*
 * Simulates typing by sending messages straight to a window: each character becomes WM_CHAR, a
 * newline a full Return key press, and carriage returns are dropped.
 */
#include "velk/ui/keyboard.h"

namespace velk::ui {

void TypeKeys(HWND window, std::string_view text) {
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      SendMessageA(window, WM_KEYDOWN, VK_RETURN, 1);
      SendMessageA(window, WM_CHAR, '\r', 1);
      SendMessageA(window, WM_KEYUP, VK_RETURN, 0xC0000001);
      continue;
    }
    SendMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
}

}  // namespace velk::ui
