#pragma once
// Path specifiers: components that stand for a symbolic folder or file (the
// program folder, the Windows folder, the Start menu, the main archive ...).
// Install objects hold a specifier and a relative part and ask the specifier
// for the path when they need it.
//
// The specifiers reach what they resolve through small interfaces: the
// machine's folders (PathFolders), the installation (PathInstallation) and,
// for the component they serve, its container (PathClient, PathContainer).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "velk/installer/exceptions.h"
#include "velk/installer/routines_strings.h"  // ExpandPercentP
#include "velk/ui/component.h"

namespace velk::installer {

// ---- what the specifiers look up ---------------------------------------------
class PathFolders {
 public:
  virtual ~PathFolders() = default;
  // The value "DLLPath" of HKEY_LOCAL_MACHINE "\Software\Borland\Database
  // Engine", as read ("" when there is none).
  virtual std::string BDEDLLPathValue() = 0;
  virtual std::string ProgramFilesDir() = 0;
  virtual std::string CommonFilesDir() = 0;
  virtual std::string DesktopDir() = 0;
  virtual std::string ProgramsMenuDir() = 0;
  virtual std::string StartMenuDir() = 0;
  virtual std::string StartupDir() = 0;
  virtual std::string SystemDir() = 0;
  virtual std::string WindowsDir() = 0;
};
// The folders of this machine (registry and shell folders); a test may put
// its own in place (nullptr gives the machine's back).
PathFolders& CurrentPathFolders();
void SetPathFolders(PathFolders* folders);

// A container of install objects as the specifiers see it.
class PathContainer {
 public:
  enum Kind { kInstall, kGroup, kFileContainer, kOther };
  virtual ~PathContainer() = default;
  virtual Kind ContainerKind() const = 0;
  virtual bool IsFileRelated() const = 0;
  virtual std::string Description() const = 0;  // of a group or file container
  virtual std::string ComponentName() const = 0;
  virtual std::string GetDestDir() = 0;
  virtual std::string GetArchivePath() = 0;
};

// Implemented by every install object: its container (nullptr when none).
class PathClient {
 public:
  virtual ~PathClient() = default;
  virtual PathContainer* Container() const = 0;
};

// The program's one installation.
class PathInstallation {
 public:
  virtual ~PathInstallation() = default;
  virtual const ui::Component* InstallComponent() const = 0;  // the installation itself
  virtual std::string SourceDir() = 0;  // the folder the installation was started from
  virtual std::string DestDir() = 0;    // the resolved destination folder
  virtual bool StartedByLoader() const = 0;          // -e was given
  virtual std::string SelfExtractingName() const = 0;  // the text given with -e
};
PathInstallation* CurrentInstallation();
void SetInstallation(PathInstallation* installation);

// ---- the specifiers ---------------------------------------------------------------
class TCustomPathSpecifier : public ui::Component {
 public:
  using TGetPathEvent = std::function<void(ui::Component* component, std::string& path)>;

  static constexpr const char* kClassName = "TCustomPathSpecifier";
  explicit TCustomPathSpecifier(ui::Component* owner);
  ~TCustomPathSpecifier() override;
  const char* ClassName() const override { return kClassName; }

  // Raises IEPathSpecifier when the specifier can't serve the component.
  virtual void Validate(ui::Component* component);
  virtual std::string GetDescription();
  virtual std::string GetDescriptionFor(ui::Component* component);
  // The path; here the OnGetPath event fills it (empty without a handler).
  virtual std::string Resolve(ui::Component* component);
  virtual std::string GetCaption();
  virtual std::string GetCaptionFor(ui::Component* component);

 protected:
  TGetPathEvent onGetPath_;
};

// A specifier configured on a form: its path comes from OnGetPath.
class TPathSpecifier : public TCustomPathSpecifier {
 public:
  static constexpr const char* kClassName = "TPathSpecifier";
  explicit TPathSpecifier(ui::Component* owner) : TCustomPathSpecifier(owner) {}
  const char* ClassName() const override { return kClassName; }
  std::string Description = "My cool new path specifier";
  TGetPathEvent& OnGetPath() { return onGetPath_; }
  std::string GetDescription() override { return Description; }
};

// The base of the fourteen built-in specifiers.
class TStandardPathSpecifier : public TCustomPathSpecifier {
 public:
  static constexpr const char* kClassName = "TStandardPathSpecifier";
  explicit TStandardPathSpecifier(ui::Component* owner);
  ~TStandardPathSpecifier() override;
  virtual const char* DefaultName() const = 0;
};

// A plain (not owning) list of specifiers.
class TPathSpecifierList {
 public:
  void Add(TCustomPathSpecifier* specifier);
  void Remove(TCustomPathSpecifier* specifier);
  TCustomPathSpecifier* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<TCustomPathSpecifier*> items_;
};
using TStandardPathSpecList = TPathSpecifierList;

// Every specifier in creation order, and the standard ones.
TPathSpecifierList& PathSpecifierList();
TStandardPathSpecList& StandardPathSpecList();

// A class of specifiers, as a value: the standard ones can be created by it.
struct PathSpecifierClass {
  const char* name;
  bool (*is)(const TCustomPathSpecifier* specifier);  // of the class or derived from it
  TStandardPathSpecifier* (*create)(ui::Component* owner);
};
template <class T>
const PathSpecifierClass& ClassOf() {
  static const PathSpecifierClass cls{
      T::kClassName, [](const TCustomPathSpecifier* s) { return dynamic_cast<const T*>(s) != nullptr; },
      [](ui::Component* owner) -> TStandardPathSpecifier* {
        if constexpr (std::is_abstract_v<T> || !std::is_base_of_v<TStandardPathSpecifier, T>)
          return nullptr;
        else
          return new T(owner);
      }};
  return cls;
}

// The first specifier in the global list of the class or derived from it;
// none raises IEPathSpecifier "Could not find the path specifier".
TCustomPathSpecifier* FindSpecifier(const PathSpecifierClass& cls);
// With onlyIfMissing and one of the class already in the global list: does
// nothing (nullptr). Otherwise creates one owned by `owner` with its
// default name (made unique among the owner's components).
TStandardPathSpecifier* CreateStandardPathSpecifier(const PathSpecifierClass& cls, ui::Component* container,
                                                    ui::Component* owner, bool onlyIfMissing);
// The fourteen, in their fixed order; nothing without an owner.
void CreateStandardPathSpecifiers(ui::Component* container, ui::Component* owner, bool onlyIfMissing);


// ---- the fourteen ------------------------------------------------------------------
#define VELK_STANDARD_SPECIFIER(Class, Default)                         \
  class Class : public TStandardPathSpecifier {                          \
   public:                                                               \
    static constexpr const char* kClassName = #Class;                    \
    explicit Class(ui::Component* owner) : TStandardPathSpecifier(owner) {} \
    const char* ClassName() const override { return kClassName; }        \
    const char* DefaultName() const override { return Default; }         \
    std::string GetDescription() override;                               \
    std::string GetCaption() override;                                   \
    std::string Resolve(ui::Component* component) override;

VELK_STANDARD_SPECIFIER(TpsBDEDLL, "psBDEDLL")
};
VELK_STANDARD_SPECIFIER(TpsCommonFiles, "psCommonFiles")
};
VELK_STANDARD_SPECIFIER(TpsContainerArchiveFile, "psContainerArchiveFile")
  void Validate(ui::Component* component) override;
};
VELK_STANDARD_SPECIFIER(TpsContainerDestDir, "psContainerDestDir")
  void Validate(ui::Component* component) override;
  std::string GetDescriptionFor(ui::Component* component) override;
  std::string GetCaptionFor(ui::Component* component) override;
};
VELK_STANDARD_SPECIFIER(TpsDesktopMenu, "psDesktopMenu")
};
VELK_STANDARD_SPECIFIER(TpsInstallSource, "psInstallSource")
  void Validate(ui::Component* component) override;
};
VELK_STANDARD_SPECIFIER(TpsMainInstall, "psMainInstall")
  void Validate(ui::Component* component) override;
};
VELK_STANDARD_SPECIFIER(TpsProgramFiles, "psProgramFiles")
};
VELK_STANDARD_SPECIFIER(TpsProgramMenu, "psProgramMenu")
};
VELK_STANDARD_SPECIFIER(TpsStartMenu, "psStartMenu")
};
VELK_STANDARD_SPECIFIER(TpsStartupMenu, "psStartupMenu")
};
VELK_STANDARD_SPECIFIER(TpsSystem, "psSystem")
};
VELK_STANDARD_SPECIFIER(TpsMainArchiveFile, "psMainArchiveFile")
  void Validate(ui::Component* component) override;
  // Set by the disk-change step to the folder of the disk the user gave.
  std::string ArchiveFolder;
};
VELK_STANDARD_SPECIFIER(TpsWindow, "psWindow")
};
#undef VELK_STANDARD_SPECIFIER

}  // namespace velk::installer
