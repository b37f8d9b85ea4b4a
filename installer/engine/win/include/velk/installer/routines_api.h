#pragma once
// Windows version, folders and temporary files. Every failure raises
// EAPIRoutines with its message.
#include <string>

namespace velk::installer {

// The short (8.3) form of a path; "" when the system can't give one.
std::string GetShortPath(const std::string& path);

// 0 Win32s, 1 the Windows 95 family, 2 Windows NT (3 for NT 3.5x), 4 any
// other platform. Kind 1 restarts Windows directly and renames files at the
// next start through WININIT.INI; kinds 1 and 2 get shell links, the others
// Program Manager groups.
int GetWindowsVersionKind();

// A new unique file name in the temporary folder with the prefix "bat"; the
// system creates the file, which is deleted again unless `keep` is true.
std::string CreateTempFileName(bool keep);

std::string GetSystemDir();
std::string GetWindowsDir();

}  // namespace velk::installer
