/*
 * Wraps Windows file, version-resource, registry and process calls as the installer's machine
 * operations. Where an installer routine can throw, the exception is caught and turned into a
 * fallback answer (kind 4, false or an empty string). Win32 results are turned into booleans, or
 * into Registration values that carry the stage reached, a result code and the thread's last
 * error.
 */
#include "velk/installer/install_machine_win.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <vector>

#include "velk/installer/routines_api.h"
#include "velk/installer/routines_registry.h"
#include "velk/scope_guard.h"
#include "velk/ui/message_box.h"

namespace velk::installer {

int WindowsInstallMachine::WindowsVersionKind() {
  try {
    return GetWindowsVersionKind();
  } catch (const std::exception&) {
    // Kind 4 is the routines' "any other platform", so a failure reads as an unknown platform.
    return 4;
  }
}

std::string WindowsInstallMachine::ShortPath(const std::string& path) { return GetShortPath(path); }

bool WindowsInstallMachine::WriteWininit(const std::string& section, const std::string& key,
                                         const std::string& value) {
  std::string file;
  try {
    file = GetWindowsDir();
  } catch (const std::exception&) {
    return false;
  }
  // The separator is added only when missing: "C:\WINDOWS" and "C:\" both become a folder followed
  // by one "\" before WININIT.INI.
  if (!file.empty() && file.back() != '\\') file += '\\';
  file += "WININIT.INI";
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

bool WindowsInstallMachine::MoveAtRestart(const std::string& from, const std::string& to) {
  // Replace-existing lets the pending rename overwrite a file at `to`; nothing moves until the
  // next restart.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string WindowsInstallMachine::NewTemporaryFile() {
  try {
    return CreateTempFileName(false);
  } catch (const std::exception&) {
    return {};
  }
}

bool WindowsInstallMachine::SetRunOnce(const std::string& name, const std::string& command) {
  // With `unique` set, an entry already under `name` is kept and the command goes under the first
  // free of name1, name2, ...
  return SetRunOnceEntry(name, command, true);
}

bool WindowsInstallMachine::IsSelfRegistering(const std::string& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return false;
  void* value = nullptr;
  UINT length = 0;
  // The Translation value is a list of WORD pairs (language, code page); fewer than 4 bytes means
  // not even one pair, and only the first pair is used.
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) return false;
  const auto* pair = static_cast<const WORD*>(value);
  char key[64];
  // With hypothetical values 0x0409 and 0x04e4 the key is
  // "\StringFileInfo\040904e4\OLESelfRegister"; the value only has to exist, and its content is
  // ignored.
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\OLESelfRegister", pair[0], pair[1]);
  return VerQueryValueA(data.data(), key, &value, &length) != 0;
}

InstallMachine::Registration WindowsInstallMachine::RegisterLibrary(const std::string& path) {
  // OLE is uninitialised only when this call's initialisation succeeded. The library guard is
  // declared later, so FreeLibrary runs before OleUninitialize on every return path.
  const HRESULT ole = OleInitialize(nullptr);
  auto uninitialise = OnScopeExit([ole] {
    if (SUCCEEDED(ole)) OleUninitialize();
  });
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) return {Registration::kNotLoaded, 0, GetLastError()};
  auto free = OnScopeExit([library] { FreeLibrary(library); });
  using Entry = HRESULT(__stdcall*)();
  auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
  if (!entry) return {Registration::kNoEntry, 0, GetLastError()};
  const HRESULT result = entry();
  // Any HRESULT but S_OK, including other success codes such as S_FALSE, counts as failure and is
  // passed on in the second field.
  if (result != S_OK) return {Registration::kEntryFailed, static_cast<long>(result), 0};
  return {};
}

InstallMachine::Registration WindowsInstallMachine::StartHidden(const std::string& commandLine) {
  const UINT result = WinExec(commandLine.c_str(), SW_HIDE);
  // WinExec returns 31 or less on failure; that value and the thread's last error are both
  // reported.
  if (result < 32) return {Registration::kNotStarted, static_cast<long>(result), GetLastError()};
  return {Registration::kDone, static_cast<long>(result), 0};
}

std::string WindowsInstallMachine::CurrentDirectory() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // 0 means failure, and a length at or above the buffer size is the size a longer path would
  // need; both give an empty string.
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

bool WindowsInstallMachine::ChangeDirectory(const std::string& folder) {
  // An empty folder is refused without calling the system.
  return !folder.empty() && SetCurrentDirectoryA(folder.c_str()) != 0;
}

std::uint32_t WindowsInstallMachine::LastError() { return GetLastError(); }

bool WindowsInstallMachine::AskOkCancel(const std::string& text) {
  return ui::ShowMessageBox(text, ui::MessageKind::Information, ui::MessageButtons::OkCancel) == ui::MessageResult::Ok;
}

}  // namespace velk::installer
