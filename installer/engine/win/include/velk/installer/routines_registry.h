#pragma once
// One-call registry routines; each makes its own TqvrlRegistry. Writes raise
// EIRCannotWriteValue; reads answer their default on any failure; the tree
// deletion and the RunOnce entry never raise.
#include <string>

#include "velk/installer/qvrl_registry.h"

namespace velk::installer {

TRootKeys HKEYToRootKey(HKEY handle, TRootKeys fallback);
// Sets the registry's root; a value outside TRootKeys leaves it unchanged.
void RootKeyToHKEY(TqvrlRegistry& registry, TRootKeys root);

void WriteRegString(TRootKeys root, const std::string& key, const std::string& ident, const std::string& value);
void WriteRegInteger(TRootKeys root, const std::string& key, const std::string& ident, int value);
std::string ReadRegString(TRootKeys root, const std::string& key, const std::string& ident,
                          const std::string& fallback);
int ReadRegInteger(TRootKeys root, const std::string& key, const std::string& ident, int fallback);

// Deletes the key and every subkey under it; refuses an empty key or "\".
void DeleteRegKeyTree(TRootKeys root, const std::string& key);

// Writes `command` into HKEY_LOCAL_MACHINE's RunOnce key (created when
// missing) under `name`, or with `unique` under the first of name, name1,
// name2, ... that is free; flushed when the key closes. False when the key
// can't be opened or the write fails.
bool SetRunOnceEntry(const std::string& name, const std::string& command, bool unique);

inline constexpr char kRunOnceKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

}  // namespace velk::installer
