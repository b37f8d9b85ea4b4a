#include "velk/installer/kit_directory_win.h"

#include <windows.h>

#include "velk/installer/qvrl_registry.h"

namespace velk::installer {

std::optional<std::string> RegistryKitReader::ReadString(Root root, const std::string& key,
                                                         const std::string& name) {
  TqvrlRegistry registry;
  registry.SetRootKey(root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
  // Read access only: the values are read on machines where the user may
  // not change the local machine's keys.
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::nullopt;
  try {
    return registry.ReadString(name);
  } catch (const ERegistryError&) {
    return std::nullopt;  // a value of another type is no folder list
  }
}

std::string FindQuorvelDirectory(bool raiseOnFailure) {
  RegistryKitReader registry;
  return FindQuorvelDirectory(
      registry,
      [](const std::string& path) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
      },
      raiseOnFailure);
}

}  // namespace velk::installer
