// The machine's folders for the standard specifiers: the database engine's
// registry value and the shell folders.
#include <windows.h>

#include <algorithm>

#include "velk/installer/path_specifiers.h"

namespace velk::installer {

namespace {

// Returns an empty string when the key cannot be opened, the query fails or the value is not
// REG_SZ or REG_EXPAND_SZ. An empty result makes the callers below use their fallback.
std::string ReadValue(HKEY root, const char* key, const char* name) {
  HKEY h;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
  char buffer[1024];
  // One byte is held back so a terminator can always be written, even when the stored value has
  // none.
  DWORD size = sizeof buffer - 1, type = 0;
  std::string value;
  if (RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // size counts the bytes written, usually including the stored terminator; clamping keeps the
    // index inside the buffer.
    buffer[std::min<DWORD>(size, sizeof buffer - 1)] = 0;
    value = buffer;
  }
  RegCloseKey(h);
  return value;
}

// The Get*Directory functions return the length without the terminator, zero on failure, or a
// larger needed size when the buffer is too short. Only a length that fits is kept; anything else
// gives an empty string.
std::string Folder(UINT(WINAPI* get)(LPSTR, UINT)) {
  char buffer[MAX_PATH + 1];
  const UINT n = get(buffer, MAX_PATH);
  return n > 0 && n <= MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string Or(std::string value, std::string fallback) { return value.empty() ? fallback : value; }

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Each call reads the registry afresh and nothing is cached. Fallbacks chain: with no Programs and
// no Start Menu value, the programs menu becomes the Windows folder plus "\Startmen\Programs".
class MachineFolders : public PathFolders {
 public:
  std::string BDEDLLPathValue() override {
    return ReadValue(HKEY_LOCAL_MACHINE, "Software\\Borland\\Database Engine", "DLLPath");
  }
  std::string ProgramFilesDir() override {
    return Or(ReadValue(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir"), Drive() + "\\Program Files");
  }
  std::string CommonFilesDir() override {
    return Or(ReadValue(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir"),
              Drive() + "\\Program Files\\Common Files");
  }
  std::string DesktopDir() override {
    return Or(ReadValue(HKEY_CURRENT_USER, kShellFolders, "Desktop"), WindowsDir() + "\\Desktop");
  }
  std::string ProgramsMenuDir() override {
    return Or(ReadValue(HKEY_CURRENT_USER, kShellFolders, "Programs"), StartMenuDir() + "\\Programs");
  }
  std::string StartMenuDir() override {
    return Or(ReadValue(HKEY_CURRENT_USER, kShellFolders, "Start Menu"), WindowsDir() + "\\Startmen");
  }
  std::string StartupDir() override {
    return Or(ReadValue(HKEY_CURRENT_USER, kShellFolders, "Startup"), WindowsDir() + "\\Startup");
  }
  std::string SystemDir() override { return Folder(GetSystemDirectoryA); }
  std::string WindowsDir() override { return Folder(GetWindowsDirectoryA); }

 private:
  // Takes the drive of the current directory, so "D:\Work" gives "D:". A current directory without
  // a drive letter, or a failed call, gives "C:".
  static std::string Drive() {
    char buffer[MAX_PATH + 1];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    return n >= 2 && buffer[1] == ':' ? std::string(buffer, 2) : std::string("C:");
  }
};

}  // namespace

// One instance, built on the first call and shared by every caller after that.
PathFolders& MachinePathFolders() {
  static MachineFolders folders;
  return folders;
}

}  // namespace velk::installer
