/*
 * Puts the install driver's host interface onto Windows: record values under HKEY_LOCAL_MACHINE,
 * the program's own file and time, the temporary folder, the application's main form and message
 * boxes, started programs, restart, the hidden cleanup batch and a per-name run lock. Registry
 * access goes through the file-local Key, which opens or creates one key below HKEY_LOCAL_MACHINE
 * and closes it when it leaves scope. Each registry call opens its own key, so no key stays open
 * between calls. The host keeps three pieces of state: the first exit code asked for, the busy
 * cursor, and the mutex that holds the run lock.
 */
#include "velk/installer/driver_host_win.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "velk/formats/setup_archive.h"
#include "velk/installer/kit_directory_win.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/message_box.h"

namespace velk::installer {

namespace {

// Keys arrive as "\SOFTWARE\...": HKEY_LOCAL_MACHINE below the backslash.
std::string SubKey(const std::string& key) { return key.empty() || key[0] != '\\' ? key : key.substr(1); }

// One key below HKEY_LOCAL_MACHINE, held open for the life of the object; a key that failed to
// open tests false and is never closed.
class Key {
 public:
  // With create, RegCreateKeyExA opens an existing key or makes it, creating every missing key on
  // the path; without create, a missing key leaves ok_ false.
  Key(const std::string& key, bool create, REGSAM access = KEY_READ | KEY_WRITE) {
    const std::string sub = SubKey(key);
    ok_ = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, nullptr, 0, access, nullptr, &handle_,
                                   nullptr) == ERROR_SUCCESS
                 : RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, access, &handle_) == ERROR_SUCCESS;
  }
  // handle_ is only valid when ok_ is set, so a failed open closes nothing.
  ~Key() {
    if (ok_) RegCloseKey(handle_);
  }
  // A copy would close the same handle twice.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return ok_; }
  HKEY get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
  bool ok_ = false;
};

// The value's bytes when it has the type.
std::optional<std::string> ReadRaw(const std::string& key, const std::string& name, DWORD type) {
  // Read-only access, so values under keys this process may only read still come through.
  Key k(key, false, KEY_READ);
  if (!k) return std::nullopt;
  // The first query passes no buffer and asks only for the size and the type; a value of another
  // type, such as a REG_DWORD where REG_SZ is asked, gives nullopt instead of bytes read the wrong
  // way.
  DWORD actual = 0, size = 0;
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &actual, nullptr, &size) != ERROR_SUCCESS || actual != type)
    return std::nullopt;
  std::string bytes(size, '\0');
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &actual, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The second query reports how many bytes it wrote, which may be fewer than the first call
  // reported.
  bytes.resize(size);
  return bytes;
}

// Opens with create, so writing a value makes any missing keys on its path.
bool WriteRaw(const std::string& key, const std::string& name, DWORD type, const void* data, DWORD size) {
  Key k(key, true);
  return k && RegSetValueExA(k.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

// Removes a key and everything below it, children first, because RegDeleteKeyA does not delete a
// key that still has subkeys.
bool DeleteTree(HKEY parent, const std::string& sub) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(parent, sub.c_str(), 0, KEY_READ | KEY_WRITE, &handle) != ERROR_SUCCESS) return false;
  for (;;) {
    // A key name is at most 255 characters, so 256 bytes hold any name with its terminator.
    char name[256];
    DWORD size = sizeof name;
    // Always the first: each one is gone before the next look.
    if (RegEnumKeyExA(handle, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // A child that cannot be removed ends the loop; without the break, index 0 would return that
    // same child forever.
    if (!DeleteTree(handle, name)) break;
  }
  RegCloseKey(handle);
  // The result depends only on this last delete, which fails when a child was left behind.
  return RegDeleteKeyA(parent, sub.c_str()) == ERROR_SUCCESS;
}

// Callers check the result for null before use.
ui::Form* MainForm() { return ui::Application.MainForm(); }

}  // namespace

// ---- the registry ----------------------------------------------------------------------

bool WindowsRecordRegistry::OpenKey(const std::string& key, bool create) {
  // The key is opened and closed at once; only whether it could be opened, or created, is
  // reported. An open without create asks only for read access.
  return static_cast<bool>(Key(key, create, create ? KEY_READ | KEY_WRITE : KEY_READ));
}

std::vector<std::string> WindowsRecordRegistry::SubKeys(const std::string& key) {
  std::vector<std::string> names;
  Key k(key, false, KEY_READ);
  if (!k) return names;
  // Enumerates by index until the call fails, which happens past the last subkey.
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // On return, size holds the name's length without its terminator.
    names.emplace_back(name, size);
  }
  return names;
}

std::optional<std::string> WindowsRecordRegistry::ReadString(const std::string& key, const std::string& name) {
  auto bytes = ReadRaw(key, name, REG_SZ);
  // Stored REG_SZ data usually counts its terminating null; strnlen cuts at the first null without
  // reading past the bytes. For example, "abc\0" (4 bytes) becomes "abc".
  if (bytes) bytes->resize(strnlen(bytes->data(), bytes->size()));
  return bytes;
}

std::optional<double> WindowsRecordRegistry::ReadFloat(const std::string& key, const std::string& name) {
  const auto bytes = ReadRaw(key, name, REG_BINARY);
  // Only exactly 8 bytes are accepted; a REG_BINARY of any other length reads as missing.
  if (!bytes || bytes->size() != sizeof(double)) return std::nullopt;
  double value;
  std::memcpy(&value, bytes->data(), sizeof value);
  return value;
}

std::optional<std::int32_t> WindowsRecordRegistry::ReadInteger(const std::string& key, const std::string& name) {
  const auto bytes = ReadRaw(key, name, REG_DWORD);
  if (!bytes || bytes->size() != sizeof(std::int32_t)) return std::nullopt;
  std::int32_t value;
  std::memcpy(&value, bytes->data(), sizeof value);
  return value;
}

bool WindowsRecordRegistry::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  // The size counts the terminating null, as REG_SZ data is stored: "abc" is written as 4 bytes,
  // and an empty string as 1.
  return WriteRaw(key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

bool WindowsRecordRegistry::WriteFloat(const std::string& key, const std::string& name, double value) {
  // The double's 8 bytes are written in memory order; ReadFloat copies them back the same way.
  return WriteRaw(key, name, REG_BINARY, &value, sizeof value);
}

bool WindowsRecordRegistry::WriteInteger(const std::string& key, const std::string& name, std::int32_t value) {
  return WriteRaw(key, name, REG_DWORD, &value, sizeof value);
}

bool WindowsRecordRegistry::ValueExists(const std::string& key, const std::string& name) {
  Key k(key, false, KEY_READ);
  // Reports a value of any type, because no type is asked for.
  return k && RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::vector<std::pair<std::string, std::string>> WindowsRecordRegistry::StringValues(const std::string& key) {
  std::vector<std::pair<std::string, std::string>> values;
  Key k(key, false, KEY_READ);
  if (!k) return values;
  for (DWORD i = 0;; ++i) {
    // Large enough for the longest value name the registry allows, together with its terminator.
    char name[16384];
    DWORD nameSize = sizeof name, type = 0, dataSize = 0;
    if (RegEnumValueA(k.get(), i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    // Values of other types are skipped, and the loop goes on to the next index.
    if (type != REG_SZ) continue;
    std::string data(dataSize, '\0');
    // The first call overwrote nameSize with the name's length, so the buffer size is restored
    // before the second call.
    nameSize = sizeof name;
    if (RegEnumValueA(k.get(), i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                      &dataSize) != ERROR_SUCCESS)
      break;
    // Trimmed at the first null, as ReadString does.
    data.resize(strnlen(data.data(), dataSize));
    values.emplace_back(std::string(name, nameSize), data);
  }
  return values;
}

bool WindowsRecordRegistry::DeleteKey(const std::string& key) {
  const std::string sub = SubKey(key);
  // An empty key, or "\" alone, would name HKEY_LOCAL_MACHINE itself, so it is refused rather than
  // deleting everything below the root.
  return !sub.empty() && DeleteTree(HKEY_LOCAL_MACHINE, sub);
}

// ---- the host ----------------------------------------------------------------------------

std::string WindowsDriverHost::CommandLine() { return GetCommandLineA(); }

ProgramFile WindowsDriverHost::Program() {
  // The buffer is zeroed and the call may use only MAX_PATH characters, so the path stays
  // terminated even when it is cut short.
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  ProgramFile program{path, 0, 0};
  // A file whose date or size cannot be read keeps 0 for that field.
  program.date = Files().FileDate(path).value_or(0);
  if (auto file = Files().OpenRead(path)) program.size = static_cast<std::int32_t>(file->Size());
  return program;
}

FileSystem& WindowsDriverHost::Files() { return NativeFileSystem(); }

// Local time with seconds resolution; the milliseconds are dropped before the date and time are
// turned into a day count.
double WindowsDriverHost::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return archive::DayCountFromCivil({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
}

std::string WindowsDriverHost::TempFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(MAX_PATH, path);
  // GetTempPathA returns the size it needs when the buffer is too small, and 0 on failure; either
  // case gives an empty string.
  return RemoveTrailingBackslash(std::string(path, n > MAX_PATH ? 0 : n));
}

// The prefix is not used.
std::string WindowsDriverHost::NewTempFileName(const std::string&) { return CreateTempFileName(false); }

int WindowsDriverHost::WindowsVersionKind() { return GetWindowsVersionKind(); }

std::string WindowsDriverHost::KitFolder() { return FindQuorvelDirectory(true); }

bool WindowsDriverHost::HasMainForm() { return MainForm() != nullptr; }

// Installs the new handler and returns a callable that runs the handler the form had before, so
// the caller can chain to it or restore it. The result is empty when there is no form or no
// previous handler.
std::function<void()> WindowsDriverHost::SetMainFormActivate(std::function<void()> handler) {
  ui::Form* form = MainForm();
  if (!form) return {};
  ui::NotifyEvent old = std::move(form->OnActivate);
  if (handler) form->OnActivate = [handler](ui::Component*) { handler(); };
  if (!old) return {};
  // The form pointer is captured by value, so the callable must not run after the form is gone.
  return [old, form] { old(form); };
}

void WindowsDriverHost::MaximizeMainForm() {
  if (ui::Form* form = MainForm()) {
    form->SetWindowState(ui::WindowState::Maximized);
    // Redraws only when the window already exists.
    if (form->Handle()) RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

void WindowsDriverHost::MoveMainFormOffScreen() {
  // Places the form at twice its own size to the left of and above the screen's origin; a 400×300
  // form goes to (-800, -600) and keeps its size.
  if (ui::Form* form = MainForm()) form->SetBounds(-2 * form->Width(), -2 * form->Height(), form->Width(), form->Height());
}

void WindowsDriverHost::ProcessMessages() { ui::Application.ProcessMessages(); }

void WindowsDriverHost::ShowError(const std::string& text) { ui::ShowMessageBox(text, ui::MessageKind::Error); }

// The plain box ends the build and the floppy transfer, which a maintainer
// starts from a command line or a script: the text goes to the standard
// error too when the program was given one, so the caller sees why before
// anyone closes the box (started from the desktop there is none).
void WindowsDriverHost::ShowMessage(const std::string& text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // GetFileType reports FILE_TYPE_UNKNOWN when the standard error is not a real file, pipe or
  // console, so nothing is written then.
  if (err && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN) {
    const std::string line = "setupwiz: " + text + "\r\n";
    DWORD written = 0;
    WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  ui::ShowMessageBox(text, ui::MessageKind::Information);
}

bool WindowsDriverHost::ConfirmOkCancel(const std::string& text) {
  return ui::ShowMessageBox(text, ui::MessageKind::Question, ui::MessageButtons::OkCancel) == ui::MessageResult::Ok;
}

bool WindowsDriverHost::ConfirmReboot() {
  // Any value other than "Yes", in any letter case, counts as No, an empty value included.
  if (const char* answer = std::getenv("VELK_REBOOT_ANSWER")) return _stricmp(answer, "Yes") == 0;
  return ui::ShowMessageBox("O Windows precisa ser reiniciado para concluir a instalação. Reiniciar agora?",
                            ui::MessageKind::Question, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

void WindowsDriverHost::Terminate(int exitCode) {
  // -1 marks "not asked yet". Later calls still end the application but keep the first code. A
  // negative first code is not kept, so the next call replaces it.
  if (exitCode_ < 0) exitCode_ = exitCode;
  ui::Application.Terminate();
}

bool WindowsDriverHost::StartProgram(const std::string& path) {
  // Quoted: the program folder usually has blanks in it.
  std::string command = "\"" + path + "\"";
  // The folder is everything before the last backslash. A path with no backslash gives an empty
  // folder: npos + 1 wraps to 0, and the child then inherits the current folder.
  const std::string folder = RemoveTrailingBackslash(path.substr(0, path.find_last_of('\\') + 1));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // Passes command.data() because CreateProcessA may write into the command-line buffer.
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    // Both handles are closed at once; the started program runs on and is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
  // Not a program: the file's own application opens it.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool WindowsDriverHost::RestartWindows(int versionKind) {
  // Kind 1 reboots directly; kind 2 first enables the shutdown privilege in the process token; any
  // other kind does nothing and returns false.
  if (versionKind == 1) return ExitWindowsEx(EWX_REBOOT, 0) != 0;
  if (versionKind != 2) return false;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  auto close = OnScopeExit([token] { CloseHandle(token); });
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return false;
  // AdjustTokenPrivileges succeeds even when the privilege was not granted, so the last error is
  // checked too (ERROR_NOT_ALL_ASSIGNED).
  if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) || GetLastError() != ERROR_SUCCESS)
    return false;
  return ExitWindowsEx(EWX_REBOOT, 0) != 0;
}

void WindowsDriverHost::StartHiddenBatch(const std::string& path) {
  // Started from the temporary folder: a batch whose current folder is the
  // one it removes could not remove it.
  std::string command = (GetWindowsVersionKind() == 1 ? "command.com /c \"" : "cmd.exe /c \"") + path + "\"";
  const std::string folder = TempFolder();
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // Starts with no window and detached from this console; the handles are closed and nothing is
  // waited for or returned.
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr,
                     folder.c_str(), &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// A named mutex: the system frees it with the process that holds it, so a
// killed run never blocks the next one.
bool WindowsDriverHost::LockRun(const std::string& name) {
  // A lock this host already holds is not taken again.
  if (runLock_) return true;
  std::string object = "VelkInstallRun " + name;
  // For example, the name "C:\App" becomes the object "VelkInstallRun C:/App".
  std::replace(object.begin(), object.end(), '\\', '/');  // a backslash would name a namespace
  win::KernelHandle lock(CreateMutexA(nullptr, FALSE, object.c_str()));
  if (!lock) return true;  // no lock to be had: the run goes on as it would have
  // CreateMutexA returns a handle to a mutex that already exists and sets ERROR_ALREADY_EXISTS.
  // The handle goes out of scope here without being kept, so the other run keeps the lock.
  if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
  // Held in runLock_ until the host is destroyed.
  runLock_ = std::move(lock);
  return true;
}

}  // namespace velk::installer
