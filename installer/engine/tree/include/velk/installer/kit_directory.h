#pragma once
// The setup kit's own folder (where the uninstaller and the loader it ships
// are kept), found when a setup is built: the first folder of the library
// search path that holds the marker file. The search path and the root
// folder that "$(KITROOT)" stands for are read from our own registry keys,
// outside "\Software\Quorvel" (which the installer removes).
#include <functional>
#include <optional>
#include <string>

namespace velk::installer {

inline constexpr char kKitRegistryKey[] = "\\Software\\Velk\\SetupKit";
inline constexpr char kKitSearchPathValue[] = "SearchPath";  // HKEY_CURRENT_USER, folders split by ";"
inline constexpr char kKitRootValue[] = "RootDir";           // HKEY_LOCAL_MACHINE
inline constexpr char kKitRootMacro[] = "$(KITROOT)";
inline constexpr char kKitMarkerFile[] = "Q32V40.TXT";

// The registry values FindQuorvelDirectory reads.
class KitRegistryReader {
 public:
  enum class Root { CurrentUser, LocalMachine };
  virtual ~KitRegistryReader() = default;
  // The text value, or nothing when the key or value is missing.
  virtual std::optional<std::string> ReadString(Root root, const std::string& key, const std::string& name) = 0;
};

// The folder without a trailing backslash; "" when none holds the marker.
// With raiseOnFailure an empty search path or no folder found raises
// IENoQuorvelPath instead.
std::string FindQuorvelDirectory(KitRegistryReader& registry,
                                 const std::function<bool(const std::string& path)>& fileExists,
                                 bool raiseOnFailure);

}  // namespace velk::installer
