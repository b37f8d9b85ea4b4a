/*
 * Wraps the Windows registry API around one root key and at most one open "current" key. Paths
 * that IsRelativeKey accepts are resolved under the current key when one is open, and other paths
 * lose their first character and are resolved under the root. Each successful open replaces the
 * current key and extends or resets `currentPath_`. Closing flushes the key unless lazy writing is
 * on. The value reads and writes act only on the current key and throw ERegistryError on failure.
 * DeleteRegistryTree removes a key together with all of its subkeys.
 */
#include "velk/installer/qvrl_registry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velk::installer {

namespace {

// OpenKey asks only for these rights when opening; keys it has to create are created with
// KEY_ALL_ACCESS instead.
constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;  // 0x2001F

// Returns an empty list if the key can't be queried. Otherwise it reads each subkey by index, in
// the order the registry enumerates them.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  DWORD count = 0, longest = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return names;
  // The reported longest length excludes the terminating zero, so the buffer adds room for it.
  std::vector<char> name(longest + 2);
  for (DWORD i = 0; i < count; ++i) {
    // RegEnumKeyExA overwrites `length` with the name's length, so the length must be reset to the
    // full buffer before each call.
    DWORD length = static_cast<DWORD>(name.size());
    // A subkey that can't be enumerated is passed over.
    if (RegEnumKeyExA(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      names.emplace_back(name.data(), length);
  }
  return names;
}

// Trims backslashes at both ends: what remains names the key under its base.
std::string KeyBody(const std::string& key) {
  size_t start = key.find_first_not_of('\\');
  if (start == std::string::npos) return {};
  size_t end = key.find_last_not_of('\\');
  // For example, "\\A\\B\\" gives "A\\B". A key made only of backslashes gives an empty body,
  // which DeleteRegistryTree refuses.
  return key.substr(start, end - start + 1);
}

}  // namespace

// Depth-first: the subkeys are removed before their parent, because RegDeleteKeyA can't delete a
// key that still has subkeys. Failures among the subkeys are ignored; only the final deletion
// decides the result. If the key can't be opened, its deletion is still attempted.
bool DeleteRegistryTree(HKEY parent, const std::string& key) {
  const std::string body = KeyBody(key);
  if (body.empty()) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(parent, body.c_str(), 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
    // Names first: deleting while enumerating would shift the indexes.
    for (const std::string& name : SubkeyNames(opened)) DeleteRegistryTree(opened, name);
    RegCloseKey(opened);
  }
  return RegDeleteKeyA(parent, body.c_str()) == ERROR_SUCCESS;
}

TqvrlRegistry::~TqvrlRegistry() { CloseKey(); }

// Setting the same root keeps the open key. A new root closes it, since relative paths would
// otherwise resolve under the old root.
void TqvrlRegistry::SetRootKey(HKEY root) {
  if (root == root_) return;
  CloseKey();
  root_ = root;
}

// A relative path falls back to the root when no key is open.
HKEY TqvrlRegistry::BaseKey(const std::string& key) const {
  return IsRelativeKey(key) && current_ ? current_ : root_;
}

std::string TqvrlRegistry::SubKey(const std::string& key) { return IsRelativeKey(key) ? key : key.substr(1); }

// The path must be computed before CloseKey, because CloseKey clears both `current_` and
// `currentPath_`. For example, with "Software\\A" open, the relative text "B" gives
// "Software\\A\\B"; an absolute text replaces the path.
void TqvrlRegistry::ChangeKey(HKEY key, const std::string& text) {
  const bool relative = IsRelativeKey(text) && current_;
  std::string path = relative ? currentPath_ : std::string();
  const std::string sub = SubKey(text);
  if (!sub.empty()) path = path.empty() ? sub : path + "\\" + sub;
  CloseKey();
  current_ = key;
  currentPath_ = path;
}

// If the open fails and creation is allowed, the key is created. An empty subpath is never
// created; opening it reopens the base key itself.
bool TqvrlRegistry::OpenKey(const std::string& key, bool canCreate) {
  const std::string sub = SubKey(key);
  HKEY opened = nullptr;
  LONG result = RegOpenKeyExA(BaseKey(key), sub.c_str(), 0, kReadWrite, &opened);
  if (result != ERROR_SUCCESS && canCreate && !sub.empty()) {
    result = RegCreateKeyExA(BaseKey(key), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &opened, nullptr);
  }
  if (result != ERROR_SUCCESS) return false;
  ChangeKey(opened, key);
  return true;
}

// A key opened this way has only read access, so the write methods will throw on it.
bool TqvrlRegistry::OpenKeyReadOnly(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(BaseKey(key), SubKey(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  ChangeKey(opened, key);
  return true;
}

// Leaves the current key untouched; the new key's handle is closed at once.
bool TqvrlRegistry::CreateKey(const std::string& key) {
  HKEY created = nullptr;
  const std::string sub = SubKey(key);
  if (RegCreateKeyExA(BaseKey(key), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &created, nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(created);
  return true;
}

// With lazy writing off, RegFlushKey writes the key to disk before the handle is closed.
void TqvrlRegistry::CloseKey() {
  if (!current_) return;
  if (!lazyWrite_) RegFlushKey(current_);
  RegCloseKey(current_);
  current_ = nullptr;
  currentPath_.clear();
}

bool TqvrlRegistry::KeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(BaseKey(key), SubKey(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Removes the whole subtree, not just the one key.
bool TqvrlRegistry::DeleteKey(const std::string& key) { return DeleteRegistryTree(BaseKey(key), SubKey(key)); }

// Always false while no key is open.
bool TqvrlRegistry::ValueExists(const std::string& name) const {
  return current_ && RegQueryValueExA(current_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::vector<std::string> TqvrlRegistry::GetKeyNames() const {
  return current_ ? SubkeyNames(current_) : std::vector<std::string>{};
}

// The first query only learns the type and size. Only REG_SZ and REG_EXPAND_SZ are accepted, and
// an expandable string is returned unexpanded. The buffer has one extra zeroed byte, so the text
// is terminated even if the stored data is not.
std::string TqvrlRegistry::ReadString(const std::string& name) const {
  DWORD type = 0, size = 0;
  if (!current_ || RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    throw ERegistryError("Invalid registry value " + name);
  std::vector<char> data(size + 1, '\0');
  DWORD got = size;
  if (RegQueryValueExA(current_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
      ERROR_SUCCESS)
    throw ERegistryError("Cannot read registry value " + name);
  // The stored text ends at its first zero, never past what was read.
  return std::string(data.data(), strnlen(data.data(), std::min<size_t>(got, size)));
}

// Only REG_DWORD is accepted. A stored value above INT_MAX comes back negative; for example,
// 0xFFFFFFFF reads as -1.
int TqvrlRegistry::ReadInteger(const std::string& name) const {
  DWORD type = 0, value = 0, size = sizeof(value);
  if (!current_ ||
      RegQueryValueExA(current_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    throw ERegistryError("Invalid registry value " + name);
  return static_cast<int>(value);
}

// The stored size counts the terminating zero that REG_SZ data carries.
void TqvrlRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!current_ || RegSetValueExA(current_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
    throw ERegistryError("Cannot write registry value " + name);
}

// A negative value is stored as its DWORD bit pattern, so -1 becomes 0xFFFFFFFF and ReadInteger
// gives -1 back.
void TqvrlRegistry::WriteInteger(const std::string& name, int value) {
  const DWORD data = static_cast<DWORD>(value);
  if (!current_ || RegSetValueExA(current_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                  sizeof(data)) != ERROR_SUCCESS)
    throw ERegistryError("Cannot write registry value " + name);
}

}  // namespace velk::installer
