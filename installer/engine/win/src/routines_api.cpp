/*
 * Thin helpers over Win32 calls: short path names, a coarse Windows family code, temporary file
 * names, and the system and Windows folders. Failures throw EAPIRoutines, except in GetShortPath,
 * which returns an empty string.
 */
#include "velk/installer/routines_api.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "velk/installer/exceptions.h"
#include "velk/installer/messages.h"

namespace velk::installer {

namespace {

// Asks a "fill this buffer" call, growing the buffer when the answer did not fit.
template <class Call>
std::string FolderFrom(Call call, const char* failure) {
  // If the text fits, the call returns its length without the terminating zero; if it doesn't, it
  // returns the size it needs. For example, 300 against 261 means the buffer grows to 301 and the
  // call is made again.
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const UINT length = call(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) throw EAPIRoutines(failure);
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

}  // namespace

// Tries a 401-character buffer first, then retries once with the size the API reports. An empty
// string means failure.
std::string GetShortPath(const std::string& path) {
  std::vector<char> buffer(401);
  DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return {};
  return std::string(buffer.data(), length);
}

// Codes: 0 Win32s, 1 the Windows 95 family, 2 NT, 3 NT whose "major.minor" text contains "3.5"
// (for example "3.51"), 4 any other platform.
int GetWindowsVersionKind() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);  // 148 bytes
  if (!GetVersionExA(&info)) throw EAPIRoutines(messages::kNoWindowsVersion);
  char version[32];
  std::snprintf(version, sizeof(version), "%lu.%lu", info.dwMajorVersion, info.dwMinorVersion);
  switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return 0;
    case VER_PLATFORM_WIN32_WINDOWS: return 1;
    case VER_PLATFORM_WIN32_NT: return std::string(version).find("3.5") != std::string::npos ? 3 : 2;
    default: return 4;
  }
}

// GetTempFileNameA with 0 as its unique number creates the file itself. When `keep` is false the
// file is deleted again, and only its name is returned.
std::string CreateTempFileName(bool keep) {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  if (length == 0 || length >= sizeof(folder)) throw EAPIRoutines(messages::kCannotCreateTempFile);
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(folder, "bat", 0, name) == 0) throw EAPIRoutines(messages::kCannotCreateTempFile);
  if (!keep) DeleteFileA(name);
  return name;
}

std::string GetSystemDir() {
  return FolderFrom([](char* buffer, UINT size) { return GetSystemDirectoryA(buffer, size); },
                    messages::kNoSystemDirectory);
}

std::string GetWindowsDir() {
  return FolderFrom([](char* buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); },
                    messages::kNoWindowsDirectory);
}

}  // namespace velk::installer
