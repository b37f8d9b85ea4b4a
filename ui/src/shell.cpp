/*
 * Opens files, documents or links through the shell, unless a hook is set; then every request goes
 * to the hook instead. The hook lives in one process-wide object. SetShellHook swaps it and
 * returns the previous hook, so a caller can restore that hook later.
 */
#include "velk/ui/shell.h"

#include <shellapi.h>

#include "velk/ui/system_function.h"

namespace velk::ui {

namespace {

ShellHook& Hook() {
  // The hook object is allocated once and never freed.
  static auto* hook = new ShellHook();
  return *hook;
}

// An empty string becomes null, so the shell uses its default for that argument, such as the
// default verb.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool ShellOpen(const ShellRequest& request) {
  if (Hook()) {
    ShellHook hook = Hook();  // a copy: the hook may replace itself
    return hook(request);
  }
  const auto execute = SystemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
  HINSTANCE result = execute(request.owner, OrNull(request.verb), request.file.c_str(), OrNull(request.parameters),
                             OrNull(request.folder), request.show);
  // ShellExecute returns a value greater than 32 on success; any smaller value is an error code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool ShellOpenLink(const std::string& address) {
  ShellRequest request;
  request.owner = GetDesktopWindow();
  request.verb = "open";
  request.file = address;
  request.show = SW_SHOWNORMAL;
  return ShellOpen(request);
}

ShellHook SetShellHook(ShellHook hook) {
  ShellHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace velk::ui
