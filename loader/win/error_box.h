#pragma once
// The loader's error box: the message, an error icon and OK, laid out so
// that each of the message's lines fits whole (a path or a command stands on
// a line of its own and is never broken inside) as far as the screen allows.
// A system message box would break such a line wherever its narrow text
// field ends.
#include <windows.h>

#include <string>

namespace velk::loader {

void ShowErrorBox(const std::string& message, const std::string& title);

}  // namespace velk::loader
