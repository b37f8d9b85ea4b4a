#pragma once
// FindQuorvelDirectory on this machine: the kit's registry values read
// through TqvrlRegistry (read access only) and the marker file looked up on
// disk.
#include <optional>
#include <string>

#include "velk/installer/kit_directory.h"

namespace velk::installer {

class RegistryKitReader : public KitRegistryReader {
 public:
  std::optional<std::string> ReadString(Root root, const std::string& key, const std::string& name) override;
};

std::string FindQuorvelDirectory(bool raiseOnFailure);

}  // namespace velk::installer
