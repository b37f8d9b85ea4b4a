#pragma once
// TInstallBDE: the file container that installs the database engine and
// configures it for the installed program. The driver flags say which
// engine files it holds (the file sets add and remove them while the
// installation is designed); at run time the container installs its files,
// merges the shipped configuration with the one on the machine through the
// engine installer library and writes the engine's registry values.
//
// A run, as the container sees it:
//   -986 broadcast   FindConfigFile, UseExistingPaths (destinations follow
//                    an engine already on the machine)
//   Install          language check, library loaded, files installed,
//                    ConfigureBDE, IncrementIDAPIUseCount, library freed
//   uninstall record "Entries" under <uninstall key>\BDE counts one more
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/bde_machine.h"
#include "velk/installer/file_container.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

class TBDEFileSet;
class TCustomInstallFile;

enum class BDEDriver : int {
  bdAccess, bdAscii, bdDBase, bdODBC, bdParadox, bdSQLEngine, bdQBEEngine,
  slDB2, slInformix, slIntrBase, slMSSQLServer, slOracle, slSybaseCT, slSybaseDB,
  bdFull
};
bool IsSQLLink(BDEDriver driver);

// Where an engine file goes.
enum class BDEDest { ContainerDestDir, System };

// What the engine installer reaches outside the tree. Tests put fakes here.
struct BDEServices {
  BDEMachine* machine = nullptr;
  EngineInstallerLibrary* library = nullptr;
  DestDirSpecifier* engineDir = nullptr;         // the engine folder's standard specifier
  DestDirSpecifier* containerDestDir = nullptr;  // the container's destination
  DestDirSpecifier* system = nullptr;            // the system folder
  // The form designer learns that the form changed (may be empty).
  std::function<void()> designerModified;
  // Self-registers an installed library; its errors are ignored.
  std::function<void(TCustomInstallFile& file)> selfRegister;
  // The driver's pre-setup files (design mode; may be null).
  std::vector<std::string>* presetupFiles = nullptr;
};
BDEServices& BDE();

class TInstallBDE : public TFileContainer {
 public:
  using TBDELanguageDifferentEvent = std::function<void(TInstallBDE& sender, const std::string& installedCode,
                                                        const std::string& installingCode, bool& overwrite)>;
  using NotifyEvent = std::function<void(TInstallBDE& sender)>;

  static constexpr const char* kClassName = "TInstallBDE";
  static constexpr int kClassId = 1001;
  explicit TInstallBDE(TConfiguration* owner);
  ~TInstallBDE() override;
  const char* ClassName() const override { return kClassName; }
  bool GoesFirstAmongHelpers() const override { return true; }

  // ---- properties ----
  // Whether the container holds the driver's files; setting (outside
  // loading) adds or removes them, and for a SQL link re-reads the links.
  bool Flag(BDEDriver driver) const;
  void SetFlag(BDEDriver driver, bool on);
  std::string LanguageDLL;
  bool SaveFor16Bit = false;
  std::vector<std::string> SQLLinkEntries;
  TBDELanguageDifferentEvent OnLanguageDifferent;
  NotifyEvent OnMergeFailed, OnFixFailed;

  TBDEFileSet& FileSet() const { return *fileSet_; }
  BDEMachine& Machine() const;
  DestDirSpecifier* Specifier(BDEDest dest) const;
  void DesignerModified() const;

  // ---- a run ----
  void Install() override;
  void WriteUninstallInfo(const std::string& uninstallKey) override;
  void SetContainer(TInstallContainer* container) override;
  void AfterConstruction() override;
  void ForgetContainer(TInstallContainer* container) override;
  virtual void ConfigureBDE(const std::string& newConfigFile, const std::string& language);
  virtual void FindConfigFile();
  virtual void WriteSQLLinkEntries();
  void UseExistingPaths();
  // The -986 preparation.
  void PrepareRun();
  // The one install file installed as "IDAPI32.CNF"; none or two raise.
  TCustomInstallFile& FindConfigTarget() const;
  // Rebuilt from the designer's own registry.
  void ReadSQLLinkEntries();

  const std::string& OldConfigFile() const { return oldConfigFile_; }
  const std::string& ResultConfigFile() const { return resultConfigFile_; }
  const std::string& ConfigFolder() const { return configFolder_; }
  const std::string& ConfigFileName() const { return configFileName_; }

 private:
  void LoadLibrary() const;
  std::string CNFFolder() const;
  void MoveToNewConfig(const std::string& newConfigFile);

  std::unique_ptr<TBDEFileSet> fileSet_;
  TGrabCall* grab_ = nullptr;
  std::string oldConfigFile_ = "***";
  std::string resultConfigFile_;
  std::string configFolder_;
  std::string configFileName_;
};

// The process's engine installer (nullptr when there is none).
TInstallBDE* CurrentInstallBDE();

// ---- the rules ConfigureBDE follows, on plain text ----

// The new "DLLPATH": the engine folder (upper case) first, then the other
// folders of the old value in their order, upper case, without repeats of it.
std::string MergeDLLPath(const std::string& oldValue, const std::string& engineFolder);

struct SQLLinkSetting {
  std::string key;  // under HKEY_LOCAL_MACHINE
  std::string name;
  std::string value;
};
// The settings of SQLLinkEntries lines: "[DB OPEN-driver]" and
// "[INIT-driver]" start a section; "name=value" lines inside one give a
// setting whose value is the whole text after the first "="; other lines
// (and settings before any section) are ignored.
std::vector<SQLLinkSetting> ParseSQLLinkEntries(const std::vector<std::string>& lines);

}  // namespace velk::installer
