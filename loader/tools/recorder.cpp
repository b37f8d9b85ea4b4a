// recorder: a stand-in installer for the loader's tests. Writes what it was
// started with to the file named by VELK_RECORDER_OUT, one item a line:
//   command <GetCommandLineA>
//   arg <each parsed parameter>
//   folder <its own folder>
//   file <each name in that folder, sorted>
// then waits VELK_RECORDER_WAIT_MS (default 3000) and appends "end".
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Append(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const char* out = std::getenv("VELK_RECORDER_OUT");
  if (!out) return 2;
  std::string record = "command " + std::string(GetCommandLineA()) + "\n";
  for (int i = 1; i < __argc; ++i) record += "arg " + std::string(__argv[i]) + "\n";
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = self;
  folder.resize(folder.find_last_of('\\'));
  record += "folder " + folder + "\n";
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) record += "file " + name + "\n";
  Append(out, record);
  const char* wait = std::getenv("VELK_RECORDER_WAIT_MS");
  Sleep(wait ? static_cast<DWORD>(std::atoi(wait)) : 3000);
  Append(out, "end\n");
  return 0;
}
