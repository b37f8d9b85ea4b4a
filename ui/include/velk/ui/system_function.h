#pragma once
// Functions of the system libraries a program calls seldom (the common
// dialogs, the shell): each library is loaded on the first call into it,
// not with the program. Loading one loads what it uses in turn (the printer
// spooler behind the print dialog, the shell's helpers), and a program's
// start then pays for none of them.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace velk::ui {

// The function `name` of the system library `library` ("comdlg32.dll"),
// loading the library if no one has; F is the function's pointer type
// (decltype(&PrintDlgA)). Throws when either cannot be found.
template <class F>
F SystemFunction(const char* library, const char* name) {
  HMODULE module = GetModuleHandleA(library);
  if (!module) module = LoadLibraryA(library);  // kept for the rest of the run
  FARPROC function = module ? GetProcAddress(module, name) : nullptr;
  if (!function) throw std::runtime_error(std::string("Não foi possível usar ") + name + " de " + library + ".");
  return reinterpret_cast<F>(reinterpret_cast<void*>(function));
}

}  // namespace velk::ui
