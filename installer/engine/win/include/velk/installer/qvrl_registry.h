#pragma once
// TqvrlRegistry: a registry key object (a root, a current key and its path,
// lazy writing). A key text that begins with "\" is taken from the root; any
// other from the current key. Three operations differ from a plain registry
// object:
//   KeyExists  opens with read access only, so it answers also for keys the
//              user may read but not change;
//   OpenKey    opens existing keys read-write and creates (with full access)
//              only a missing key it is allowed to create;
//   DeleteKey  deletes the key with all its subkeys, depth first.
// An empty key or "\" alone is never deleted: that would empty a whole root.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "velk/installer/root_keys.h"

namespace velk::installer {

// A registry read or write that failed (plain, untranslated).
class ERegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TqvrlRegistry {
 public:
  TqvrlRegistry() = default;
  ~TqvrlRegistry();
  TqvrlRegistry(const TqvrlRegistry&) = delete;
  TqvrlRegistry& operator=(const TqvrlRegistry&) = delete;

  HKEY RootKey() const { return root_; }
  // Closes the current key first.
  void SetRootKey(HKEY root);
  HKEY CurrentKey() const { return current_; }
  const std::string& CurrentPath() const { return currentPath_; }
  // Off: closing a key flushes it to disk first.
  bool LazyWrite() const { return lazyWrite_; }
  void SetLazyWrite(bool value) { lazyWrite_ = value; }

  bool OpenKey(const std::string& key, bool canCreate);
  // Read access only (for reads of keys the user may not change).
  bool OpenKeyReadOnly(const std::string& key);
  bool CreateKey(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key);
  bool DeleteKey(const std::string& key);
  bool ValueExists(const std::string& name) const;
  // The names of the current key's subkeys.
  std::vector<std::string> GetKeyNames() const;

  // Reads and writes of the current key's values; failures throw ERegistryError.
  std::string ReadString(const std::string& name) const;
  int ReadInteger(const std::string& name) const;
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int value);

  static bool IsRelativeKey(const std::string& key) { return key.empty() || key[0] != '\\'; }

 private:
  // The key a text starts from, and the text without its leading "\".
  HKEY BaseKey(const std::string& key) const;
  static std::string SubKey(const std::string& key);
  void ChangeKey(HKEY key, const std::string& text);

  HKEY root_ = HKEY_CURRENT_USER;
  HKEY current_ = nullptr;
  std::string currentPath_;
  bool lazyWrite_ = true;
};

// The key's subkeys, then the key, under `parent`; failures are passed over.
// True when the key itself was deleted. Refuses an empty key.
bool DeleteRegistryTree(HKEY parent, const std::string& key);

}  // namespace velk::installer
