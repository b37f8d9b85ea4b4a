/*
 * Implements the engine installer's machine and library on Windows. Registry access goes to
 * HKEY_LOCAL_MACHINE: single strings and subkey lists through the registry wrapper, and value
 * enumeration through the raw API. Ini reads target win.ini or a named file, and file checks use
 * attributes and CreateFile. The library wrapper loads IDAPINST.DLL from a folder, resolves its
 * four exports, and counts loads so that each Load is matched by a Free. Calls go through the
 * function pointers stored by the first load still outstanding.
 */
#include "velk/installer/windows_bde.h"

#include <windows.h>

#include <vector>

#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/version_resource.h"

namespace velk::installer {

namespace {

// HKEY_LOCAL_MACHINE's key, read only (nullptr when missing).
HKEY OpenRead(const std::string& key) {
  HKEY handle = nullptr;
  // RegOpenKeyExA takes a subkey relative to the root, so a leading backslash is dropped, e.g.
  // "\SOFTWARE\X" becomes "SOFTWARE\X"; the caller closes the returned handle.
  const std::string sub = !key.empty() && key[0] == '\\' ? key.substr(1) : key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return nullptr;
  return handle;
}

using MergeCfgFn = int(__stdcall*)(const char*, const char*, const char*, int, int, const char*);
using IntlConfigFn = int(__stdcall*)(const char*, int, const char*);
using FixMergeFn = int(__stdcall*)(const char*, int, int, const char*);
using IncrementFn = void(__stdcall*)();

class WindowsEngineLibrary : public EngineInstallerLibrary {
 public:
  explicit WindowsEngineLibrary(std::string folder) : folder_(std::move(folder)) {}
  // Releases every load still outstanding.
  ~WindowsEngineLibrary() override {
    while (loads_ > 0) Free();
  }
  bool Load() override {
    std::string folder = folder_;
    // An empty folder means the folder of the running program, taken from
    // GetModuleFileNameA(nullptr).
    if (folder.empty()) {
      char path[MAX_PATH] = {};
      GetModuleFileNameA(nullptr, path, MAX_PATH);
      folder = FolderOf(path);
    }
    // Each Load raises the system's count for the module, and the FreeLibrary in Free undoes
    // exactly one of these.
    HMODULE module = LoadLibraryA((AddTrailingBackslash(folder) + "IDAPINST.DLL").c_str());
    if (!module) return false;
    auto merge = reinterpret_cast<MergeCfgFn>(reinterpret_cast<void*>(GetProcAddress(module, "MergeCfg")));
    auto intl = reinterpret_cast<IntlConfigFn>(reinterpret_cast<void*>(GetProcAddress(module, "IntlConfig")));
    auto fix = reinterpret_cast<FixMergeFn>(reinterpret_cast<void*>(GetProcAddress(module, "FixMerge")));
    auto increment =
        reinterpret_cast<IncrementFn>(reinterpret_cast<void*>(GetProcAddress(module, "IncrementIDAPIUseCount")));
    // If any export is missing, this load is undone and loads_ stays as it was.
    if (!merge || !intl || !fix || !increment) {
      FreeLibrary(module);
      return false;
    }
    // Pointers are stored only by the first outstanding load; loading the same path again returns
    // the same module.
    if (!module_) {
      module_ = module;
      merge_ = merge, intl_ = intl, fix_ = fix, increment_ = increment;
    }
    ++loads_;
    return true;
  }
  void Free() override {
    // Does nothing when nothing is loaded; the handle is cleared with the last load, so the next
    // Load stores fresh pointers.
    if (loads_ == 0) return;
    FreeLibrary(module_);
    if (--loads_ == 0) module_ = nullptr;
  }
  int MergeCfg(const std::string& n, const std::string& o, const std::string& r, int one, int f16,
               const std::string& l) override {
    return merge_(n.c_str(), o.c_str(), r.c_str(), one, f16, l.c_str());
  }
  int IntlConfig(const std::string& n, int f16, const std::string& l) override { return intl_(n.c_str(), f16, l.c_str()); }
  int FixMerge(const std::string& r, int differs, int f16, const std::string& l) override {
    return fix_(r.c_str(), differs, f16, l.c_str());
  }
  void IncrementIDAPIUseCount() override { increment_(); }

 private:
  static std::string FolderOf(const std::string& path) {
    // Everything before the last backslash; a path without one gives "".
    const std::size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
  }
  std::string folder_;
  HMODULE module_ = nullptr;
  // Successful Loads not yet matched by a Free.
  int loads_ = 0;
  MergeCfgFn merge_ = nullptr;
  IntlConfigFn intl_ = nullptr;
  FixMergeFn fix_ = nullptr;
  IncrementFn increment_ = nullptr;
};

}  // namespace

std::optional<std::string> WindowsBDEMachine::ReadString(const std::string& key, const std::string& name) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, hkLocalMachine);
  // A missing key or value gives nullopt, and so does an ERegistryError from the read itself.
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::nullopt;
  try {
    return registry.ReadString(name);
  } catch (const ERegistryError&) {
    return std::nullopt;
  }
}

std::optional<BDEMachine::Values> WindowsBDEMachine::ReadValues(const std::string& key) {
  HKEY handle = OpenRead(key);
  if (!handle) return std::nullopt;
  Values values;
  // Stops at the first index for which RegEnumValueA does not succeed, which includes the end of
  // the list.
  for (DWORD i = 0;; ++i) {
    char name[256];
    BYTE data[1024];
    // One byte is held back so the terminator can always be written at data[dataSize].
    DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
    if (RegEnumValueA(handle, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    // Only string values are kept; other types are skipped.
    if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
    data[dataSize] = 0;
    values.emplace_back(std::string(name, nameSize), std::string(reinterpret_cast<char*>(data)));
  }
  RegCloseKey(handle);
  return values;
}

std::optional<std::vector<std::string>> WindowsBDEMachine::SubKeys(const std::string& key) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, hkLocalMachine);
  if (!registry.OpenKeyReadOnly(key)) return std::nullopt;
  return registry.GetKeyNames();
}

void WindowsBDEMachine::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  WriteRegString(hkLocalMachine, key, name, value);
}

void WindowsBDEMachine::DeleteKey(const std::string& key) { DeleteRegKeyTree(hkLocalMachine, key); }

std::string WindowsBDEMachine::ReadIni(const std::string& file, const std::string& section, const std::string& name) {
  char text[1024] = {};
  // An empty file name reads win.ini through GetProfileStringA; a missing entry yields "".
  if (file.empty())
    GetProfileStringA(section.c_str(), name.c_str(), "", text, sizeof text);
  else
    GetPrivateProfileStringA(section.c_str(), name.c_str(), "", text, sizeof text, file.c_str());
  return text;
}

bool WindowsBDEMachine::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Directories do not count as files.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsBDEMachine::DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsBDEMachine::CanOpen(const std::string& path) {
  // Read access with shared read and write, so a file another program holds open for writing still
  // counts; the close must succeed too.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  return CloseHandle(file) != FALSE;
}

bool WindowsBDEMachine::MoveReplacing(const std::string& from, const std::string& to) {
  // Replaces an existing target; the copy flag lets the move cross volumes.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != FALSE;
}

bool WindowsBDEMachine::RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

std::string WindowsBDEMachine::FileVersion(const std::string& path) {
  WindowsFileFacts facts;
  return facts.FileVersion(path);
}

std::string WindowsBDEMachine::CurrentDir() {
  char path[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, path);
  return path;
}

std::string WindowsBDEMachine::WindowsDir() { return GetWindowsDir(); }
std::string WindowsBDEMachine::SystemDir() { return GetSystemDir(); }

std::unique_ptr<EngineInstallerLibrary> MakeEngineInstallerLibrary(const std::string& folder) {
  return std::make_unique<WindowsEngineLibrary>(folder);
}

}  // namespace velk::installer
