#pragma once
// The install tree. Every installer component is a TInstallContainer: it
// holds an ordered list of helpers (its children) and a destination. The
// install driver is the root; groups and directories hold install files;
// link groups hold links; registry objects, grab calls and the wizard's
// dialog components hang under the root.
//
// Helper lists are ordered by registered type, smaller first; among helpers
// of one type the one added last comes first; the database engine installer
// (GoesFirstAmongHelpers) always stands at index 0. The same number picks
// who hears broadcasts (2000 and above) and names the driver's pass.
//
//   class                       registered type
//   TCustomInstallGroup         500
//   TFileContainer, TCustomInstall (and directories, the engine installer) 1000
//   TCustomInstallFile          2000
//   TCustomShellLinkGroup       7000
//   TCustomInstallShellLink     8000
//   TCustomInstallRegistry      8500
//   TGrabCall, dialog components and managers  9000
//
// Lifetime: a container belongs to its TConfiguration (the form it is
// placed on); helper lists do not own. Freeing a container, in any order,
// tells every other container to forget it, so no helper list, Container
// or ActiveHelper keeps a pointer to it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "velk/installer/notifications.h"

namespace velk::installer {

enum TInstallType { itFull, itDefault, itCompact, itCustom };

class TInstallTypeSet {
 public:
  TInstallTypeSet() = default;
  TInstallTypeSet(std::initializer_list<TInstallType> types) {
    for (TInstallType t : types) bits_ |= Bit(t);
  }
  bool Contains(TInstallType t) const { return (bits_ & Bit(t)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TInstallTypeSet&) const = default;

 private:
  static unsigned Bit(TInstallType t) { return 1u << static_cast<unsigned>(t); }
  unsigned bits_ = 0;
};

class TInstallContainer;
class TInstallObject;
class TFileContainer;
class TConfiguration;
class ArchiveSpecifier;

// The standard destinations an install file's settings place it in.
enum class StandardDest { kNone, kMainInstall, kCommonFiles, kSystem, kWindow, kBDEDLL };

// What a container needs of the path specifier in its DestDirType.
class DestDirSpecifier {
 public:
  virtual ~DestDirSpecifier() = default;
  // Which standard specifier this is (kNone for any other).
  virtual StandardDest Standard() const { return StandardDest::kNone; }
  // Raises (IEPathSpecifier) when the specifier can't serve the object.
  virtual void Validate(TInstallContainer& object) = 0;
  virtual std::string Resolve(TInstallContainer& object) = 0;
  // The standard "container's destination" specifier.
  virtual bool IsContainerDestDir() const = 0;
};

// The standard specifiers of a configuration (its form).
class StandardSpecifiers {
 public:
  virtual ~StandardSpecifiers() = default;
  virtual void EnsureStandardSpecifiers() = 0;
  // The container's-destination specifier, made when missing.
  virtual DestDirSpecifier* ContainerDestDir() = 0;
  // The container's-archive specifier (nullptr: the tree's own).
  virtual ArchiveSpecifier* ContainerArchiveFile() { return nullptr; }
  // A standard destination, made when missing (nullptr: the form has none).
  virtual DestDirSpecifier* StandardDestDir(StandardDest which) { return nullptr; }
};

// A class of install objects, as a value (for Comp and its kin).
struct InstallClass {
  const char* name;
  int id;  // how the class appears in messages
  bool (*is)(const TInstallContainer& object);
};
template <class T>
const InstallClass& InstallClassOf() {
  static const InstallClass cls{T::kClassName, T::kClassId,
                                [](const TInstallContainer& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
  return cls;
}

class TInstallContainer : public TKitObject {
 public:
  using NotifyEvent = std::function<void(TInstallContainer& container)>;

  static constexpr const char* kClassName = "TInstallContainer";
  static constexpr int kClassId = 0;

  // Joins the kit's container list; with an owner, the owner frees it and
  // its loading state applies.
  explicit TInstallContainer(TConfiguration* owner);
  virtual ~TInstallContainer();
  TInstallContainer(const TInstallContainer&) = delete;
  TInstallContainer& operator=(const TInstallContainer&) = delete;

  virtual const char* ClassName() const { return kClassName; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TConfiguration* Owner() const { return owner_; }
  // The object as an install object or install file (nullptr when it is not one).
  TInstallObject* AsInstallObject() const { return asObject_; }
  virtual TCustomInstallFile* AsInstallFile() { return nullptr; }
  // Whether the object stands before every other helper of its container,
  // whatever its registered type (the engine installer, so the engine is in
  // place before the files that use it).
  virtual bool GoesFirstAmongHelpers() const { return false; }
  // Whether the object is the project's main link group, whose folder the
  // Start-menu page offers.
  virtual bool IsMainLinkGroup() const { return false; }

  // ---- properties ----
  bool InstallWithContainer() const { return installWithContainer_; }
  bool Include = true;
  bool Uninstall = true;  // whether Process writes the uninstall record
  int Order = -1;         // only stored: the wizard sorts its pages by it
  NotifyEvent OnBeforeProcess, OnAfterProcess;
  NotifyEvent OnProcessIncluded;  // after the include test passes

  const std::string& DestDir() const { return destDir_; }
  virtual void SetDestDir(const std::string& dir) { destDir_ = dir; }
  DestDirSpecifier* DestDirType() const { return destDirType_; }
  virtual void SetDestDirType(DestDirSpecifier* specifier);
  TInstallTypeSet InstallTypes() const { return installTypes_; }
  // An empty set becomes [itFull].
  void SetInstallTypes(TInstallTypeSet types);
  TInstallType ChosenInstallType() const { return chosen_; }
  // On every helper first (down the whole tree), then on the object.
  void SetChosenInstallType(TInstallType type);
  bool Done() const { return done_; }
  TInstallContainer* ActiveHelper() const { return activeHelper_; }
  void SetActiveHelper(TInstallContainer* helper) { activeHelper_ = helper; }

  // ---- helpers ----
  int HelperCount() const { return static_cast<int>(helpers_.size()); }
  TInstallContainer* Helpers(int index) const;
  // The index-th helper of the class (from 0); none raises.
  TInstallContainer* Comp(int index, const InstallClass& cls) const;
  template <class T>
  T* Comp(int index) const {
    return static_cast<T*>(Comp(index, InstallClassOf<T>()));
  }
  int CompCount(const InstallClass& cls) const;
  // Frees every helper of the class, last first.
  void FreeHelpersOfClass(const InstallClass& cls);
  int FileContainerCount() const;
  TFileContainer* FileContainers(int index) const;

  // ---- notifications ----
  // To this container's own helpers: ActiveHelper alone when set, else
  // every helper of registered type 2000 or more.
  void Broadcast(TInstallContainer* sender, int code, TKitObject* po);
  virtual void SendStatusText(const std::string& text);
  void EndStatusText();
  virtual void DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) {}
  virtual void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {}

  // ---- the walk ----
  virtual std::string GetDestDir();
  virtual int RegisteredType() const;
  virtual void AddHelperComponent(TInstallContainer* helper);
  virtual void RemoveHelperComponent(TInstallContainer* helper);
  virtual void ForgetContainer(TInstallContainer* container);
  virtual void Process();
  virtual void Install();
  virtual bool IsIncluded() const;
  virtual void FinishUnfinished() {}
  virtual void TranslateObject() {}
  virtual void WriteUninstallInfo(const std::string& uninstallKey) {}
  // What processing this object may make on the machine: files (links
  // too), their folders and keys under HKEY_LOCAL_MACHINE. The driver notes
  // which of them are missing before a run, so that a run that ends badly
  // takes back only what it made itself.
  struct Creations {
    std::vector<std::string> files, folders, keys;
  };
  virtual void ListCreations(Creations& out) {}

  // ---- loading ----
  // Called by the configuration once the object is whole (virtual calls
  // reach the object's own class from here on).
  virtual void AfterConstruction() {}
  // While its configuration loads, property setters only store.
  bool Loading() const { return loading_; }
  // The configuration calls this once when loading ends.
  virtual void Loaded() { loading_ = false; }
  // A path specifier that is being freed.
  void ForgetSpecifier(DestDirSpecifier* specifier);

 protected:
  // Runs the Process steps (TInstallObject gates them).
  void ProcessSteps();
  void SetDone() { done_ = true; }
  bool installWithContainer_ = true;
  bool destDirTypeAssigned_ = false;
  bool defaultDestDirTypePending_ = false;

 private:
  friend class TInstallObject;
  TConfiguration* owner_;
  TInstallObject* asObject_ = nullptr;
  std::string name_;
  std::vector<TInstallContainer*> helpers_;
  bool done_ = false;
  TInstallType chosen_ = itFull;
  TInstallContainer* activeHelper_ = nullptr;
  std::string destDir_;
  DestDirSpecifier* destDirType_ = nullptr;
  TInstallTypeSet installTypes_{itFull, itDefault, itCompact};
  bool loading_ = false;
};

class TInstallObject : public TInstallContainer {
 public:
  static constexpr const char* kClassName = "TInstallObject";
  static constexpr int kClassId = 1;
  explicit TInstallObject(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }

  TInstallContainer* Container() const { return container_; }
  virtual void SetContainer(TInstallContainer* container);

  void ForgetContainer(TInstallContainer* container) override;
  // In design mode with a driver present: joins the driver.
  void AfterConstruction() override;
  // During a run, only once the container has installed.
  void Process() override;
  void Loaded() override;

 private:
  TInstallContainer* container_ = nullptr;
  bool containerAssigned_ = false;
  bool joinedAtCreation_ = false;
};

// Hands every broadcast of its container to OnCall.
class TGrabCall : public TInstallObject {
 public:
  using TExternalComponentCall = std::function<void(TInstallContainer* sender, int componentCall, TKitObject* po)>;
  static constexpr const char* kClassName = "TGrabCall";
  static constexpr int kClassId = 9000;
  explicit TGrabCall(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 9000; }
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  TExternalComponentCall OnCall;
};

// ---- the driver, as the tree sees it -----------------------------------------------
class InstallDriver {
 public:
  virtual ~InstallDriver() = default;
  virtual TInstallContainer& Root() = 0;
  virtual std::string ProductName() const = 0;
  virtual bool Running() const = 0;
  virtual int DistributeType() const = 0;
  virtual bool Reboot() const = 0;
  virtual void SetReboot(bool reboot) = 0;
  // An entry of the unfinished list (work left for the next start): kind 0
  // a component to finish, 1 a file to delete.
  virtual void AddUnfinished(const std::string& entry, int kind) = 0;
  // The configuration's uninstaller item is gone: no uninstaller is added
  // to the next build on its own.
  virtual void UninstallerRemoved() {}
};
InstallDriver* CurrentDriver();
// The driver registers itself while it lives (nullptr when it ends).
void SetCurrentDriver(InstallDriver* driver);
// 2 without a driver.
int GetDistributeType();
// False without a driver.
bool IsInstallRunning();
bool IsDesigning(const TInstallContainer& object);
// A path specifier that is being freed: no container keeps it as DestDirType.
void ForgetDestDirSpecifier(DestDirSpecifier* specifier);

inline constexpr char kUninstallKeyBase[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

}  // namespace velk::installer
