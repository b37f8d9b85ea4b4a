/*
 * Maps the TRootKeys enumeration to predefined registry handles and offers one-shot reads, writes
 * and deletions. Each call uses its own temporary TqvrlRegistry, whose destructor closes the key.
 * Reads return the caller's fallback on any failure. Writes turn every failure into
 * EIRCannotWriteValue.
 */
#include "velk/installer/routines_registry.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/messages.h"

namespace velk::installer {

namespace {

struct RootPair {
  TRootKeys root;
  HKEY handle;
};

const RootPair kRoots[] = {
    {hkClassesRoot, HKEY_CLASSES_ROOT}, {hkCurrentConfig, HKEY_CURRENT_CONFIG}, {hkCurrentUser, HKEY_CURRENT_USER},
    {hkDynData, HKEY_DYN_DATA},         {hkLocalMachine, HKEY_LOCAL_MACHINE},   {hkUsers, HKEY_USERS},
};

}  // namespace

// A handle missing from the table gives the caller's fallback.
TRootKeys HKEYToRootKey(HKEY handle, TRootKeys fallback) {
  for (const RootPair& pair : kRoots)
    if (pair.handle == handle) return pair.root;
  return fallback;
}

// A root missing from the table leaves the registry's root as it was.
void RootKeyToHKEY(TqvrlRegistry& registry, TRootKeys root) {
  for (const RootPair& pair : kRoots)
    if (pair.root == root) registry.SetRootKey(pair.handle);
}

// An open failure is raised as ERegistryError, so that both it and a failed write reach the same
// handler. The error text then carries the key, the value name and the value.
void WriteRegString(TRootKeys root, const std::string& key, const std::string& ident, const std::string& value) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  try {
    if (!registry.OpenKey(key, true)) throw ERegistryError(key);
    registry.WriteString(ident, value);
  } catch (const ERegistryError&) {
    throw EIRCannotWriteValue(Format(messages::kCannotWriteRegistryValue, {key, ident, value}));
  }
}

// Unlike WriteRegString, the error carries only the key.
void WriteRegInteger(TRootKeys root, const std::string& key, const std::string& ident, int value) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  try {
    if (!registry.OpenKey(key, true)) throw ERegistryError(key);
    registry.WriteInteger(ident, value);
  } catch (const ERegistryError&) {
    throw EIRCannotWriteValue(key);
  }
}

// A missing key or value gives the fallback, and so does a value that is not a string, because
// ReadString throws for it.
std::string ReadRegString(TRootKeys root, const std::string& key, const std::string& ident,
                          const std::string& fallback) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  try {
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(ident)) return fallback;
    return registry.ReadString(ident);
  } catch (const ERegistryError&) {
    return fallback;
  }
}

int ReadRegInteger(TRootKeys root, const std::string& key, const std::string& ident, int fallback) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  try {
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(ident)) return fallback;
    return registry.ReadInteger(ident);
  } catch (const ERegistryError&) {
    return fallback;
  }
}

// The backslash makes the path absolute, so SubKey strips it and the tree is taken from the root.
// An empty key deletes nothing, and the result is discarded.
void DeleteRegKeyTree(TRootKeys root, const std::string& key) {
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, root);
  registry.DeleteKey(key.empty() || key[0] == '\\' ? key : "\\" + key);
}

// Writes under HKEY_LOCAL_MACHINE. When unique, the first free name is used; for example, with
// "Setup" and "Setup1" taken, the name is "Setup2". Lazy writing is switched off so that CloseKey
// flushes the entry before true is returned.
bool SetRunOnceEntry(const std::string& name, const std::string& command, bool unique) {
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  try {
    if (!registry.OpenKey(kRunOnceKey, true)) return false;
    std::string valueName = name;
    for (int i = 1; unique && registry.ValueExists(valueName); ++i) valueName = name + std::to_string(i);
    registry.SetLazyWrite(false);
    registry.WriteString(valueName, command);
    registry.CloseKey();
    return true;
  } catch (const ERegistryError&) {
    return false;
  }
}

}  // namespace velk::installer
