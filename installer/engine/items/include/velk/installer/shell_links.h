#pragma once
// Shell links: the link groups (Start-menu folders, pass 7000) and the
// links in them (pass 8000), written as shell link files, as Program
// Manager items or as Internet shortcuts; the uninstaller item that
// registers the product's uninstall entry; and the record of installed
// links under <uninstall key>\Files, the list the install files use too.
//
// A link, when processed:
//   blank LinkName        -> error
//   target not installed  -> nothing (and nothing recorded)
//   ".URL" name           -> Internet shortcut (an INI file)
//   else by Method        -> shell link file, or Program Manager item
#include <cstdint>
#include <stdexcept>
#include <string>

#include "velk/installer/install_container.h"
#include "velk/installer/install_file.h"

namespace velk::installer {

class TProgramManager;

enum TMethodType { mtAutoDetect, mtShellLinkInterface, mtProgramManager };

// A failing COM call of the shell.
class ShellLinkError : public std::runtime_error {
 public:
  ShellLinkError(long code, const std::string& message) : std::runtime_error(message), Code(code) {}
  long Code;
};
// The text an OLE error code is reported with (systemMessage for codes
// without a text of their own).
std::string OleErrorText(long code, const std::string& systemMessage);

// What links need of the machine. The Windows side fills it in.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  virtual bool ForceDirectories(const std::string& path) = 0;
  // 0 (S_OK), 1 (S_FALSE) or an error code.
  virtual long InitializeCOM() = 0;
  // Raises ShellLinkError for a failing COM call.
  virtual void SaveShellLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
                             const std::string& workingFolder, std::uint16_t hotKey) = 0;
  virtual bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) = 0;
  // 1 or 2: a shell with links (Windows 95 class, NT 4 and later).
  virtual int WindowsVersionKind() = 0;
  virtual TProgramManager& ProgramManager() = 0;
  virtual std::string ExpandMetaVariables(const std::string& text, TInstallContainer& object) = 0;
  // The standard specifiers links use.
  virtual DestDirSpecifier* ProgramMenu() = 0;
  virtual DestDirSpecifier* ContainerDestDir() = 0;
};
ShellServices& Shell();
void SetShell(ShellServices* shell);

// Appends a path to the uninstall record's list of files under
// <uninstall key>\Files (then Files1, Files2 ... when a key can't be
// written); raises after 100 keys refused.
void AppendToFilesRecord(const std::string& uninstallKey, const std::string& path);

class TCustomShellLinkGroup : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TCustomShellLinkGroup";
  static constexpr int kClassId = 7000;
  explicit TCustomShellLinkGroup(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 7000; }
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  void Install() override;
  void ListCreations(Creations& out) override { out.folders.push_back(GetDestDir()); }
  void ForgetContainer(TInstallContainer* container) override;
};

class TMainLinkGroup : public TCustomShellLinkGroup {
 public:
  static constexpr const char* kClassName = "TMainLinkGroup";
  // A second one in the project raises IEShellLinkGroup.
  explicit TMainLinkGroup(TConfiguration* owner);
  ~TMainLinkGroup() override;
  const char* ClassName() const override { return kClassName; }
  bool IsMainLinkGroup() const override { return true; }
  void AfterConstruction() override;
  // Always the Programs menu.
  void SetDestDirType(DestDirSpecifier* specifier) override;
  // The folder stays the product's.
  void SetContainer(TInstallContainer* container) override;
};
TMainLinkGroup* MainLinkGroup();

class TCustomInstallShellLink : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TCustomInstallShellLink";
  static constexpr int kClassId = 8000;
  explicit TCustomInstallShellLink(TConfiguration* owner);
  ~TCustomInstallShellLink() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 8000; }

  TMethodType Method = mtAutoDetect;
  std::uint16_t HotKey = 0;
  std::string Parameters;
  const std::string& LinkName() const { return linkName_; }
  virtual void SetLinkName(const std::string& name);
  const std::string& ObjectLocation() const { return objectLocation_; }
  virtual void SetObjectLocation(const std::string& location);
  DestDirSpecifier* ObjectLocationType() const { return objectLocationType_; }
  virtual void SetObjectLocationType(DestDirSpecifier* specifier);
  TInstallContainer* ObjectLink() const { return objectLink_; }
  virtual void SetObjectLink(TInstallContainer* target);

  virtual void InitCOM();
  virtual void CreateProgramManagerItem();
  virtual void CreateShellLink();
  virtual void CreateInternetShortcut();
  virtual std::string GetObjectPath();
  std::string LinkPath();
  bool COMInitialized() const { return comInitialized_; }

  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  void Install() override;
  void WriteUninstallInfo(const std::string& uninstallKey) override;
  void ListCreations(Creations& out) override;
  void ForgetContainer(TInstallContainer* container) override;
  void ForgetLocationType(DestDirSpecifier* specifier) {
    if (objectLocationType_ == specifier) objectLocationType_ = nullptr;
  }

 private:
  bool UnderProgramMenu() const;
  bool comInitialized_ = false;
  std::string linkName_;
  std::string objectLocation_;
  DestDirSpecifier* objectLocationType_ = nullptr;
  TInstallContainer* objectLink_ = nullptr;
};

class TInstallMainLink : public TCustomInstallShellLink {
 public:
  static constexpr const char* kClassName = "TInstallMainLink";
  // Raises IEInstallShellLink without a main group.
  explicit TInstallMainLink(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }
  void AfterConstruction() override;
  // Only the main group.
  void SetContainer(TInstallContainer* container) override;
  // Always the container's destination.
  void SetDestDirType(DestDirSpecifier* specifier) override;
};

// The path of the link's ObjectLink (an install file's full destination,
// else the object's destination folder), without a final "\".
class TpsObjectLink : public DestDirSpecifier {
 public:
  void Validate(TInstallContainer& object) override;
  std::string Resolve(TInstallContainer& object) override;
  bool IsContainerDestDir() const override { return false; }
  static const char* Description() { return "Path of the file or file group in the ObjectLink property"; }
};
TpsObjectLink& StandardObjectLink();

inline constexpr char kUninstallerName[] = "uninstall.exe";

// The uninstaller: installs "uninstall.exe" and registers the product's
// uninstall entry (DisplayName, UninstallString) instead of a file record.
class TUninstallEXE : public TCustomInstallFile {
 public:
  static constexpr const char* kClassName = "TUninstallEXE";
  explicit TUninstallEXE(TConfiguration* owner);
  ~TUninstallEXE() override;
  const char* ClassName() const override { return kClassName; }
  // Placed at design time: takes "uninstall.exe" from the kit's folder
  // when it is there.
  void AfterConstruction() override;
  void WriteUninstallInfo(const std::string& uninstallKey) override;
};

}  // namespace velk::installer
