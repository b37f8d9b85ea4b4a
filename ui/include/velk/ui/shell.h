#pragma once
// Opening documents and addresses with the shell (the user's browser, mail
// program or the document's own program). Every request goes through
// ShellOpen, which tests may replace with a hook, as message boxes.
#include <windows.h>

#include <functional>
#include <string>

namespace velk::ui {

struct ShellRequest {
  HWND owner = nullptr;
  std::string verb = "open";
  std::string file;
  std::string parameters;
  std::string folder;
  int show = SW_SHOWNORMAL;
};

// True when the shell started something; failures are not reported here.
bool ShellOpen(const ShellRequest& request);
// A link's address handed to the shell: "open", shown normally, owned by
// the desktop.
bool ShellOpenLink(const std::string& address);

using ShellHook = std::function<bool(const ShellRequest&)>;
// Replaces how requests are carried out (an empty hook restores the shell);
// returns the hook that was in place.
ShellHook SetShellHook(ShellHook hook);

}  // namespace velk::ui
