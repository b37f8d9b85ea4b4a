#pragma once
// Typing as the keyboard does it, for tests and for controls' TypeAsUser.
#include <windows.h>

#include <string_view>

namespace velk::ui {

// Sends `text` to `window` key by key: a character message for each
// character, and for "\n" the Enter key's down, character and up messages
// (controls differ in which of them starts a new line).
void TypeKeys(HWND window, std::string_view text);

}  // namespace velk::ui
