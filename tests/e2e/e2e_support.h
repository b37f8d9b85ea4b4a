#pragma once
// What the end-to-end tests share: a program folder of their own for each
// run, holding a copy of the shipped tables (tests change them).
#include <windows.h>

#include <string>

#include "velk/probe/client.h"

namespace e2e {

inline std::string NewTempFolder() {
  static int count = 0;
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  // Wine gives a later process the id of one that has ended, whose folder
  // may still be there (a file its program held open when it was killed):
  // only a folder made now is new.
  for (;;) {
    std::string folder = std::string(base) + "velk-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++count);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return folder;
  }
}

inline bool CopyTree(const std::string& from, const std::string& to) {
  if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string source = from + "\\" + name, target = to + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ok = CopyTree(source, target) && ok;
    else ok = CopyFileA(source.c_str(), target.c_str(), FALSE) && ok;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

inline void DeleteTree(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(path);
      else DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// The shipped tables that the host configuration builds.
inline std::string ShippedTables() { return velk::probe::WindowsPath(VELK_DADOS_DIR); }

// A program folder holding "dados" with a copy of the shipped tables.
inline std::string NewProgramFolder() {
  std::string folder = NewTempFolder();
  CopyTree(ShippedTables(), folder + "\\dados");
  return folder;
}

}  // namespace e2e
