#pragma once
// What the database engine installer reads and writes on a machine: the
// registry under HKEY_LOCAL_MACHINE, win.ini, files and folders, version
// resources and the engine installer library. The Windows side fills this
// in; native tests put fakes in place.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velk::installer {

class BDEMachine {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;  // name, text
  virtual ~BDEMachine() = default;

  // ---- HKEY_LOCAL_MACHINE ----
  // The text value; nothing when the key or the value is missing.
  virtual std::optional<std::string> ReadString(const std::string& key, const std::string& name) = 0;
  // The key's values in order; nothing when the key is missing.
  virtual std::optional<Values> ReadValues(const std::string& key) = 0;
  // The names of the key's subkeys; nothing when the key is missing.
  virtual std::optional<std::vector<std::string>> SubKeys(const std::string& key) = 0;
  // Creates the key when missing; raises when the value can't be written.
  virtual void WriteString(const std::string& key, const std::string& name, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;

  // ---- win.ini (file "" stands for win.ini itself) ----
  virtual std::string ReadIni(const std::string& file, const std::string& section, const std::string& name) = 0;

  // ---- files ----
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  // Opened for reading and closed again.
  virtual bool CanOpen(const std::string& path) = 0;
  // Replaces an existing target; false when the move failed.
  virtual bool MoveReplacing(const std::string& from, const std::string& to) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // The file version from the version resource ("" when there is none).
  virtual std::string FileVersion(const std::string& path) = 0;
  virtual std::string CurrentDir() = 0;
  virtual std::string WindowsDir() = 0;
  virtual std::string SystemDir() = 0;
  // The kit's folder, "" when it can't be found.
  virtual std::string KitDir() = 0;
};

// The engine installer library, loaded by name from the installer's folder.
// Texts reach it as zero-terminated strings of at most 255 characters.
class EngineInstallerLibrary {
 public:
  virtual ~EngineInstallerLibrary() = default;
  // False when the library can't be loaded (or lacks an entry point).
  virtual bool Load() = 0;
  virtual void Free() = 0;
  virtual int MergeCfg(const std::string& newFile, const std::string& oldFile, const std::string& resultFile,
                       int one, int for16Bit, const std::string& language) = 0;
  virtual int IntlConfig(const std::string& newFile, int for16Bit, const std::string& language) = 0;
  virtual int FixMerge(const std::string& resultFile, int differs, int for16Bit, const std::string& language) = 0;
  virtual void IncrementIDAPIUseCount() = 0;
};

inline constexpr char kBDEKey[] = "\\Software\\Borland\\Database Engine";
inline constexpr char kBDEKeyUpper[] = "\\SOFTWARE\\BORLAND\\DATABASE ENGINE";
inline constexpr char kBLW32Key[] = "\\Software\\Borland\\BLW32";
inline constexpr char kBDEDriversKey[] = "\\Software\\Borland\\Database Engine\\Settings\\Drivers";
inline constexpr char kBDESystemInitKey[] = "\\Software\\Borland\\Database Engine\\Settings\\System\\Init";
inline constexpr char kBDEParadoxInitKey[] = "\\Software\\Borland\\Database Engine\\Settings\\Drivers\\Paradox\\Init";

// The engine's folder: the first field of "DLLPATH" without a trailing "\".
// No value raises IEBDENoDLLEntry; no idapi32.dll there IEBDEDLLMissing.
std::string GetBDEDLLDir(BDEMachine& machine);
enum class BDEVersion { v30, v35, v40, v45, v50 };
// From the file version of idapi32.dll; a text under 3 characters raises
// IEBDEVersionInvalid.
BDEVersion GetBDEVersion(BDEMachine& machine);
// "RESOURCE"; empty raises IEBDENoResourceDLLEntry.
std::string GetInstalledResourceCode(BDEMachine& machine);
// "RootDirectory" of the first InterBase key that has it, without a
// trailing "\"; none raises IEBDENoIntrbaseEntry.
std::string GetInterBaseRootDir(BDEMachine& machine);
// False for a blank name; else whether the file opens for reading.
bool FileCanOpen(BDEMachine& machine, const std::string& name);

}  // namespace velk::installer
