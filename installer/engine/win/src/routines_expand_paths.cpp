/*
 * Finds the user's shell folders and the program folders. Each is read from the registry and falls
 * back to a path built from the Windows folder or the current drive; trailing backslashes are
 * trimmed. ShellMetaFolders supplies these folders to ExpandMetaVariables. Its install destination
 * comes from a callback set by SetInstallDestDirSource.
 */
#include "velk/installer/routines_expand_paths.h"

#include <windows.h>

#include "velk/installer/routines_api.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

constexpr char kShellFolders[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kCurrentVersion[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

std::string Join(const std::string& folder, const std::string& name) {
  return RemoveTrailingBackslash(folder) + "\\" + name;
}

// The registry's value, or the default when it is missing or empty.
template <class Default>
std::string Folder(TRootKeys root, const char* key, const char* value, Default fallback) {
  std::string folder = ReadRegString(root, key, value, "");
  return RemoveTrailingBackslash(folder.empty() ? fallback() : folder);
}

// For example, "C:\\Work" gives "C:", and "\\\\srv\\share\\dir" gives "\\\\srv\\share". "\\\\srv"
// alone is returned whole. An unreadable or overlong current folder gives an empty string.
std::string CurrentDrive() {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
  const std::string current = length > 0 && length < sizeof(folder) ? std::string(folder, length) : std::string();
  if (current.size() >= 2 && current[1] == ':') return current.substr(0, 2);
  // A UNC folder: its drive is \\server\share.
  if (current.rfind("\\\\", 0) == 0) {
    size_t server = current.find('\\', 2);
    size_t share = server == std::string::npos ? server : current.find('\\', server + 1);
    return current.substr(0, share);
  }
  return current;
}

// A function-local static, empty until SetInstallDestDirSource stores a callback.
std::function<std::optional<std::string>()>& InstallDestDirSource() {
  static std::function<std::optional<std::string>()> source;
  return source;
}

}  // namespace

std::string GetStartMenuDir() {
  return Folder(hkCurrentUser, kShellFolders, "Start Menu", [] { return Join(GetWindowsDir(), "Startmen"); });
}

std::string GetProgramsMenuDir() {
  // Its fallback goes through GetStartMenuDir, which may itself fall back to the Windows folder.
  return Folder(hkCurrentUser, kShellFolders, "Programs", [] { return Join(GetStartMenuDir(), "Programs"); });
}

std::string GetDesktopDir() {
  return Folder(hkCurrentUser, kShellFolders, "Desktop", [] { return Join(GetWindowsDir(), "Desktop"); });
}

std::string GetStartupDir() {
  return Folder(hkCurrentUser, kShellFolders, "Startup", [] { return Join(GetWindowsDir(), "Startup"); });
}

std::string GetProgramFilesDir() {
  return Folder(hkLocalMachine, kCurrentVersion, "ProgramFilesDir", [] { return Join(CurrentDrive(), "Program Files"); });
}

std::string GetCommonFilesDir() {
  return Folder(hkLocalMachine, kCurrentVersion, "CommonFilesDir",
                [] { return Join(CurrentDrive(), "Program Files\\Common Files"); });
}

std::string ShellMetaFolders::SystemDir() const { return GetSystemDir(); }
std::string ShellMetaFolders::WindowsDir() const { return GetWindowsDir(); }

// Gives nullopt until a source has been set.
std::optional<std::string> ShellMetaFolders::InstallDestDir() const {
  auto& source = InstallDestDirSource();
  return source ? source() : std::nullopt;
}

void SetInstallDestDirSource(std::function<std::optional<std::string>()> source) {
  InstallDestDirSource() = std::move(source);
}

std::string ExpandMetaVariables(std::string_view text, const MetaComponent* component) {
  return ExpandMetaVariables(text, component, ShellMetaFolders());
}

}  // namespace velk::installer
