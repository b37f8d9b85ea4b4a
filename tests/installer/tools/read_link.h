#pragma once
// A shell link (.LNK) read back through the shell's own link object, as
// Windows' shell reads it. COM must be initialised on the calling thread.
// Include it after the install tree's headers: windows.h renames their
// CopyFile.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace velk::installer::testing {

struct LinkFields {
  bool read = false;
  std::string target, arguments, folder;
};

inline LinkFields ReadLink(const std::string& path) {
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  LinkFields fields;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return fields;
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(wide, STGM_READ))) {
    char text[MAX_PATH * 2] = {};
    fields.read = true;
    link->GetPath(text, sizeof text, nullptr, 0);
    fields.target = text;
    link->GetArguments(text, sizeof text);
    fields.arguments = text;
    link->GetWorkingDirectory(text, sizeof text);
    fields.folder = text;
  }
  if (file) file->Release();
  link->Release();
  return fields;
}

}  // namespace velk::installer::testing
