#pragma once
// What the installer's items (registry entries, links, the uninstall entry)
// reach outside the tree: the registry under any root and the
// installation's information record. The Windows side fills these in; tests
// put fakes in place.
#include <functional>
#include <optional>
#include <string>

#include "velk/installer/root_keys.h"

namespace velk::installer {

class RootedRegistry {
 public:
  virtual ~RootedRegistry() = default;
  // Opens the key, creating it when missing; false when that fails.
  virtual bool CreateKey(TRootKeys root, const std::string& key) = 0;
  // The text value; nothing when the key or the value is missing.
  virtual std::optional<std::string> ReadString(TRootKeys root, const std::string& key, const std::string& name) = 0;
  // Create the key when missing; raise EIRCannotWriteValue on failure.
  virtual void WriteString(TRootKeys root, const std::string& key, const std::string& name,
                           const std::string& value) = 0;
  virtual void WriteInteger(TRootKeys root, const std::string& key, const std::string& name, int value) = 0;
};

// The installation's information record (TInstallInformation).
struct InstallInformation {
  std::string companyName, productName, version;
};

struct ItemServices {
  RootedRegistry* registry = nullptr;
  // Nothing when the project has no installation (no TInstall).
  std::function<std::optional<InstallInformation>()> information;
};
ItemServices& Items();

}  // namespace velk::installer
