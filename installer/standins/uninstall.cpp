// Our stand-in uninstaller: "uninstall.exe [/y] PRODUCT NAME", the name
// bare or in double quotes (as the uninstall link gives it). After the user
// confirms (or with /y), it removes what the product's uninstall key records
// and then the key:
//   Files, Files1 ...\File<n>          files and links; a shared file loses
//                                      one SharedDLLs count and goes at 0;
//                                      folders left empty go too
//   RegistryKeys\RegistryKey<n>        Root, Key; Entries\<name>: values to
//                                      delete (the key goes when empty)
// The user's own tables (repair cases, stock, service orders, cross
// reference) stay: the installation never overwrites them either.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kUninstallBase[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const std::set<std::string> kUserTables = {"REPAROS.DB", "ESTOQUE.DB", "OS.DB", "DS.DB"};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ReadString(HKEY root, const std::string& key, const std::string& name) {
  char data[2048] = {};
  DWORD size = sizeof data - 1, type = 0;
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
  const LONG result = RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? std::string(data) : std::string();
}

bool ReadDword(HKEY root, const std::string& key, const std::string& name, DWORD& value) {
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD size = sizeof value, type = 0;
  const LONG result = RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS && type == REG_DWORD;
}

std::vector<std::string> ValueNames(HKEY root, const std::string& key) {
  std::vector<std::string> names;
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD size = sizeof name;
    if (RegEnumValueA(handle, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  RegCloseKey(handle);
  return names;
}

bool KeyIsEmpty(HKEY root, const std::string& key) {
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(handle);
  return subkeys == 0 && values == 0;
}

void DeleteTree(HKEY root, const std::string& key) {
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
      char name[512];
      DWORD size = sizeof name;
      if (RegEnumKeyExA(handle, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      children.emplace_back(name, size);
    }
    RegCloseKey(handle);
    for (const std::string& child : children) DeleteTree(root, key + "\\" + child);
  }
  RegDeleteKeyA(root, key.c_str());
}

HKEY RootOf(DWORD number) {
  static const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                               HKEY_DYN_DATA,     HKEY_LOCAL_MACHINE,  HKEY_USERS};
  return number < 6 ? roots[number] : nullptr;
}

std::string Folder(const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A shared file loses one count; it goes only when no other program counts it.
bool ReleaseShared(const std::string& path) {
  DWORD count = 0;
  if (!ReadDword(HKEY_LOCAL_MACHINE, kSharedDlls, path, count)) return true;
  HKEY handle;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return false;
  const bool last = count <= 1;
  if (last) {
    RegDeleteValueA(handle, path.c_str());
  } else {
    --count;
    RegSetValueExA(handle, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  }
  RegCloseKey(handle);
  return last;
}

void RemoveFiles(const std::string& record, std::set<std::string>& folders) {
  for (int k = 0; k < 100; ++k) {
    const std::string key = record + "\\Files" + (k == 0 ? std::string() : std::to_string(k));
    const std::string entries = ReadString(HKEY_LOCAL_MACHINE, key, "Entries");
    if (entries.empty()) continue;
    const int n = std::atoi(entries.c_str());
    for (int i = 1; i <= n; ++i) {
      const std::string path = ReadString(HKEY_LOCAL_MACHINE, key, "File" + std::to_string(i));
      if (path.empty()) continue;
      const std::size_t slash = path.find_last_of('\\');
      if (kUserTables.count(Upper(path.substr(slash == std::string::npos ? 0 : slash + 1)))) continue;
      if (!ReleaseShared(path)) continue;
      DeleteFileA(path.c_str());
      folders.insert(Folder(path));
    }
  }
}

void RemoveRegistryEntries(const std::string& record) {
  const std::string keys = record + "\\RegistryKeys";
  const int n = std::atoi(ReadString(HKEY_LOCAL_MACHINE, keys, "Entries").c_str());
  for (int i = 1; i <= n; ++i) {
    const std::string entry = keys + "\\RegistryKey" + std::to_string(i);
    DWORD rootNumber = 0;
    HKEY root = ReadDword(HKEY_LOCAL_MACHINE, entry, "Root", rootNumber) ? RootOf(rootNumber) : nullptr;
    std::string key = ReadString(HKEY_LOCAL_MACHINE, entry, "Key");
    if (!root || key.empty()) continue;
    if (key[0] == '\\') key.erase(0, 1);
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) continue;
    for (const std::string& name : ValueNames(HKEY_LOCAL_MACHINE, entry + "\\Entries")) RegDeleteValueA(handle, name.c_str());
    RegCloseKey(handle);
    // The key goes when empty, and so do the parents left empty by it (the
    // product's and the maker's keys), never a root's first level.
    while (std::count(key.begin(), key.end(), '\\') >= 1 && KeyIsEmpty(root, key)) {
      RegDeleteKeyA(root, key.c_str());
      key = key.substr(0, key.find_last_of('\\'));
    }
  }
}

// Subfolders left empty under a folder of the product (the program's own
// "Dados\temp" among them) go; anything holding a file stays.
void RemoveEmptySubfolders(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> subfolders;
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
      subfolders.push_back(folder + "\\" + name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  for (const std::string& sub : subfolders) {
    RemoveEmptySubfolders(sub);
    RemoveDirectoryA(sub.c_str());  // only when empty
  }
}

// Folders left empty go, deepest first, and then their parents.
void RemoveEmptyFolders(std::set<std::string> folders) {
  while (!folders.empty()) {
    auto deepest = std::max_element(folders.begin(), folders.end(),
                                    [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    const std::string folder = *deepest;
    folders.erase(deepest);
    if (folder.size() > 3 && RemoveDirectoryA(folder.c_str())) folders.insert(Folder(folder));
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::string product = commandLine ? commandLine : "";
  bool confirmed = false;
  if (product.rfind("/y ", 0) == 0 || product.rfind("/Y ", 0) == 0) {
    confirmed = true;
    product.erase(0, 3);
  }
  while (!product.empty() && product.back() == ' ') product.pop_back();
  // The uninstall link passes the name quoted, as a name with blanks must be.
  if (product.size() >= 2 && product.front() == '"' && product.back() == '"') product = product.substr(1, product.size() - 2);
  const std::string record = kUninstallBase + product;
  if (product.empty() || ReadString(HKEY_LOCAL_MACHINE, record, "DisplayName").empty()) {
    // With /y nobody is there to read a message.
    if (!confirmed)
      MessageBoxA(nullptr, ("Não há registro de instalação de \"" + product + "\".").c_str(), "Desinstalar",
                  MB_ICONERROR);
    return 2;
  }
  if (!confirmed &&
      MessageBoxA(nullptr, ("Remover " + product + " deste computador? Suas tabelas de reparos, estoque e ordens de "
                            "serviço serão mantidas.").c_str(),
                  "Desinstalar", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 1;
  std::set<std::string> folders;
  RemoveFiles(record, folders);
  RemoveRegistryEntries(record);
  for (const std::string& folder : folders) RemoveEmptySubfolders(folder);
  RemoveEmptyFolders(folders);
  DeleteTree(HKEY_LOCAL_MACHINE, record);
  return 0;
}
