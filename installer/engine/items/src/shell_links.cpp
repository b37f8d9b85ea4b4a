/*
 * Installs link groups and links when the driver broadcasts their passes, working through the
 * process-wide ShellServices that SetShell installs. Installed links are recorded in the uninstall
 * key's Files lists. A group makes its folder. A link finds its target through ObjectLink or
 * ObjectLocation, then writes an Internet shortcut, a shell link file or a Program Manager item.
 * The main group and main links share the single main-group pointer, so the group must exist
 * before any main link. The uninstaller file writes the product's uninstall entry instead of a
 * file record, and links to it pass the product name as their argument.
 */
#include "velk/installer/shell_links.h"

#include <stdexcept>

#include "velk/installer/configuration.h"
#include "velk/installer/compress_errors.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/program_manager.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/translator.h"
#include "velk/installer/tree_services.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// Set by SetShell. Shell() raises while this is null; the places that only read the menu
// specifiers check it themselves.
ShellServices* g_shell = nullptr;
// The only main link group. Its constructor sets it and its destructor clears it.
TMainLinkGroup* g_mainGroup = nullptr;
constexpr int kFilesKeyTries = 100;

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && EqualNoCaseAscii(text.substr(text.size() - end.size()), end);
}

// "Note.txt" gives ".txt". "a.b\c" gives nothing, because its dot comes before the last separator.
std::string Extension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of("\\/:");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

}  // namespace

ShellServices& Shell() {
  if (!g_shell) throw std::logic_error("shell links: no shell services");
  return *g_shell;
}
void SetShell(ShellServices* shell) { g_shell = shell; }

// Code 0 gives empty text; any code without a text of its own gives systemMessage.
std::string OleErrorText(long code, const std::string& systemMessage) {
  switch (static_cast<unsigned long>(code)) {
    case 0x8000FFFFul: return TranslateText("Indicates an unexpected error occurred");
    case 0x80040110ul: return TranslateText("Indicates this class cannot be created as part of an aggregate");
    case 0x80040154ul: return TranslateText("Indicates that a specified class is not registered in the registration database");
    case 0x8007000Eul: return TranslateText("Out of memory");
    case 0x80070057ul: return TranslateText("Indicates one or more arguments are invalid");
    case 0: return {};
    default: return systemMessage;
  }
}

// Files, then Files1, Files2 ...: a key that can't be written passes the
// path on to the next one, at most 100 of them.
// A reinstall finds its links listed already: they are not listed again, or
// the uninstaller would meet each one twice.
void AppendToFilesRecord(const std::string& uninstallKey, const std::string& path) {
  // Without machine registry services, nothing is recorded and nothing is raised.
  MachineRegistry* registry = Services().registry;
  if (!registry) return;
  auto filesKey = [&](int k) {
    return AddTrailingBackslash(uninstallKey) + "Files" + (k == 0 ? std::string() : std::to_string(k));
  };
  // Every Files key is searched first, ignoring case, so a path already listed in any of them is
  // not added again.
  for (int k = 0; k < kFilesKeyTries; ++k) {
    const std::string key = filesKey(k);
    const int entries = CounterValue(registry->ReadString(key, "Entries"));
    // Stops at the first missing value: a damaged count is not followed.
    for (int i = 1; i <= entries; ++i) {
      const std::optional<std::string> listed = registry->ReadString(key, "File" + std::to_string(i));
      if (!listed) break;
      if (EqualNoCase(*listed, path)) return;
    }
  }
  // Example: if Files holds Entries "3", the path is written as File4 and then Entries becomes
  // "4". If either write fails, the same is tried with Files1, and so on.
  for (int k = 0; k < kFilesKeyTries; ++k) {
    const std::string key = filesKey(k);
    const int n = CounterValue(registry->ReadString(key, "Entries")) + 1;
    if (registry->WriteString(key, "File" + std::to_string(n), path) &&
        registry->WriteString(key, "Entries", std::to_string(n)))
      return;
  }
  // Reached only after all 100 keys refused the path.
  throw IEInstallShellLink(messages::kFilesRecordNotWritten, {path, uninstallKey});
}

// ---- groups ------------------------------------------------------------------------------

TCustomShellLinkGroup::TCustomShellLinkGroup(TConfiguration* owner) : TInstallObject(owner) {
  installWithContainer_ = false;
}

void TCustomShellLinkGroup::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TInstallObject::HandleBroadcast(sender, code, po);
  if (code == call::kProcessLinkGroup) Process();
}

void TCustomShellLinkGroup::Install() {
  // Other objects hear that the group is installing before its folder is forced into existence.
  Broadcast(this, call::kLinkGroupInstalling, nullptr);
  Shell().ForceDirectories(GetDestDir());
  TInstallObject::Install();
}

// A group whose container goes goes with it.
void TCustomShellLinkGroup::ForgetContainer(TInstallContainer* container) {
  // Checked before the base class handles the removal. Once the owner frees the group, nothing
  // here may touch it.
  const bool mine = container == Container();
  TInstallObject::ForgetContainer(container);
  if (mine && Owner()) Owner()->Free(this);
}

TMainLinkGroup::TMainLinkGroup(TConfiguration* owner) : TCustomShellLinkGroup(owner) {
  // A second main group raises before it registers, so the first one stays.
  if (g_mainGroup) throw IEShellLinkGroup(messages::kOneMainLinkGroup);
  g_mainGroup = this;
}

TMainLinkGroup::~TMainLinkGroup() {
  if (g_mainGroup == this) g_mainGroup = nullptr;
}

void TMainLinkGroup::AfterConstruction() {
  TCustomShellLinkGroup::AfterConstruction();
  InstallDriver* driver = CurrentDriver();
  // The folder is named after the product, or "\MainFolderName" while no driver is current. The
  // null passed below is ignored, because the override always sets the Programs menu.
  SetDestDir(driver ? "\\" + driver->ProductName() : std::string("\\MainFolderName"));
  SetDestDirType(nullptr);
}

void TMainLinkGroup::SetDestDirType(DestDirSpecifier*) {
  // Whatever is passed, the type becomes the shell's Programs menu, or none while no shell
  // services are set.
  TInstallContainer::SetDestDirType(g_shell ? g_shell->ProgramMenu() : nullptr);
}

void TMainLinkGroup::SetContainer(TInstallContainer* container) {
  // The folder is saved and put back, because changing the container may change it.
  const std::string dir = DestDir();
  TCustomShellLinkGroup::SetContainer(container);
  SetDestDir(dir);
  SetDestDirType(nullptr);
}

TMainLinkGroup* MainLinkGroup() { return g_mainGroup; }

// ---- links ---------------------------------------------------------------------------------

TCustomInstallShellLink::TCustomInstallShellLink(TConfiguration* owner) : TInstallObject(owner) {
  installWithContainer_ = false;
}

TCustomInstallShellLink::~TCustomInstallShellLink() = default;

void TCustomInstallShellLink::SetLinkName(const std::string& name) {
  const std::string previous = linkName_;
  linkName_ = name;
  // While loading, or for a blank name, the name is kept exactly as given.
  if (Loading() || Trim(name).empty()) return;
  // A ".URL" name drops ObjectLink, since an Internet shortcut points at its address. Any other
  // name that doesn't end in ".LNK" gets the previous name's extension in upper case, or ".LNK" if
  // it had none. So "Readme" after "Old.url" becomes "Readme.URL", and after an empty name becomes
  // "Readme.LNK".
  if (EqualNoCaseAscii(Extension(name), ".URL")) {
    objectLink_ = nullptr;
  } else if (!EndsWithNoCase(name, ".LNK")) {
    const std::string ext = Extension(previous);
    linkName_ = name + (ext.empty() ? std::string(".LNK") : UpperAscii(ext));
  }
}

void TCustomInstallShellLink::SetObjectLink(TInstallContainer* target) {
  // A null target clears both the link and its specifier, even while loading.
  if (!target) {
    objectLink_ = nullptr;
    objectLocationType_ = nullptr;
    return;
  }
  // While loading, only the pointer below is kept.
  if (!Loading()) {
    objectLocationType_ = &StandardObjectLink();
    objectLocation_.clear();
    objectLink_ = target;
    // The name comes from the target: an install file's target name, a directory's Description, or
    // the object's name, each with ".lnk". That ending already matches ".LNK" ignoring case, so
    // SetLinkName keeps it.
    if (TCustomInstallFile* file = target->AsInstallFile())
      SetLinkName(ChangeFileExtension(file->TargetName(), ".lnk"));
    else if (auto* directory = dynamic_cast<TInstallDirectory*>(target))
      SetLinkName(directory->Description + ".lnk");
    else
      SetLinkName(target->Name() + ".lnk");
    // A link with no container is placed in its target.
    if (!Container()) SetContainer(target);
  }
  objectLink_ = target;
}

void TCustomInstallShellLink::SetObjectLocation(const std::string& location) {
  // With the ObjectLink specifier the location stays empty, because the whole path comes from the
  // target.
  objectLocation_ = objectLocationType_ == &StandardObjectLink() ? std::string() : location;
  if (Loading()) return;
  // A name is derived only when the link has none yet, or only ".LNK".
  if (!(Trim(linkName_).empty() || EqualNoCaseAscii(linkName_, ".LNK"))) return;
  const std::string upper = UpperAscii(location);
  for (const char* scheme : {"HTTP://", "FTP://"}) {
    const std::size_t at = upper.find(scheme);
    if (at == std::string::npos) continue;
    // An address is not a file name: "/" and the other characters a file
    // name can't hold are replaced.
    SetLinkName(StripInvalidFileNameChars(location.substr(at + std::char_traits<char>::length(scheme))) + ".URL");
    return;
  }
  // For "C:\Tools\app.exe" the base is "app". SetLinkName then adds the previous extension, so a
  // name of ".LNK" becomes "app.LNK".
  SetLinkName(ChangeFileExtension(FileNameOfPath(location), ""));
}

void TCustomInstallShellLink::SetObjectLocationType(DestDirSpecifier* specifier) {
  if (!Loading() && specifier) {
    // Validated first, so a raise leaves the type as it was.
    specifier->Validate(*this);
    if (specifier == &StandardObjectLink()) objectLocation_.clear();
  }
  objectLocationType_ = specifier;
}

std::string TCustomInstallShellLink::GetObjectPath() {
  // Without a specifier the location is the whole path. With one, the location is appended to the
  // resolved folder; with the ObjectLink specifier the location is empty, so the path is the
  // target's own.
  if (!objectLocationType_) return RemoveTrailingBackslash(objectLocation_);
  return objectLocationType_->Resolve(*this) + objectLocation_;
}

std::string TCustomInstallShellLink::LinkPath() { return AddTrailingBackslash(GetDestDir()) + linkName_; }

void TCustomInstallShellLink::ListCreations(Creations& out) {
  // The link file and its folder are both listed as creations.
  out.files.push_back(LinkPath());
  out.folders.push_back(GetDestDir());
}

void TCustomInstallShellLink::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TInstallObject::HandleBroadcast(sender, code, po);
  if (code == call::kProcessShellLink) Process();
}

void TCustomInstallShellLink::ForgetContainer(TInstallContainer* container) {
  // Worked out before objectLink_ is cleared. The link goes when either its container or its
  // target goes, and after Free it must not be touched.
  const bool goes = container == Container() || container == objectLink_;
  if (container == objectLink_) objectLink_ = nullptr;
  TInstallObject::ForgetContainer(container);
  if (goes && Owner()) Owner()->Free(this);
}

void TCustomInstallShellLink::Install() {
  // A blank name raises even when the target would give no link.
  if (Trim(linkName_).empty()) throw IEInstallShellLink(messages::kLinkNameBlank, {Name()});
  if (objectLink_) {
    // A target that this run did not install gets no link (and no record).
    if (!objectLink_->Done()) throw EAbort();
    if (dynamic_cast<TUninstallEXE*>(objectLink_)) {
      InstallDriver* driver = CurrentDriver();
      if (!driver) throw IEInstallShellLink(messages::kNoInstallForLink, {Name()});
      // A link to the uninstaller passes the product name as its argument, the same argument the
      // uninstall entry's command carries.
      Parameters = driver->ProductName();
    } else if (dynamic_cast<TCustomShellLinkGroup*>(objectLink_)) {
      // A link to a group needs that group's folder to exist.
      Shell().ForceDirectories(objectLink_->GetDestDir());
    }
  }
  // A ".URL" name decides the kind before Method is looked at.
  if (EqualNoCaseAscii(Extension(linkName_), ".URL")) {
    CreateInternetShortcut();
  } else {
    // The Windows kind is asked for only under auto-detect. Kinds 1 and 2 get a shell link; any
    // other kind, and mtProgramManager, get a Program Manager item.
    const int kind = Method == mtAutoDetect ? Shell().WindowsVersionKind() : 0;
    if (Method == mtShellLinkInterface || (Method == mtAutoDetect && (kind == 1 || kind == 2))) {
      InitCOM();
      CreateShellLink();
    } else {
      CreateProgramManagerItem();
    }
  }
  TInstallObject::Install();
}

void TCustomInstallShellLink::InitCOM() {
  if (comInitialized_) return;
  const long result = Shell().InitializeCOM();
  // Both 0 and 1 count as success. Any other result raises with its code and leaves the flag
  // false, so the next call tries again.
  if (result != 0 && result != 1) throw IEInstallShellLink(messages::kCannotInitializeShellLink, {static_cast<int>(result)});
  comInitialized_ = true;
}

void TCustomInstallShellLink::CreateInternetShortcut() {
  Shell().ForceDirectories(GetDestDir());
  // Written in INI form: section InternetShortcut, key URL, with ObjectLocation as the value.
  if (!Shell().WriteIniString(LinkPath(), "InternetShortcut", "URL", objectLocation_))
    throw IEInstallShellLink(messages::kShortcutNotWritten, {LinkPath()});
}

void TCustomInstallShellLink::CreateShellLink() {
  comInitialized_ = true;
  ShellServices& shell = Shell();
  shell.ForceDirectories(GetDestDir());
  const std::string arguments = shell.ExpandMetaVariables(Parameters, *this);
  const std::string target = GetObjectPath();
  const std::string path = LinkPath();
  // A link path of 260 characters or more raises before the shell is called.
  if (path.size() > 259) throw IEInstallShellLink(messages::kLinkPathTooLong, {path});
  // COM failures are reported with their OLE text and code, installer exceptions pass through
  // unchanged, and any other exception is wrapped with its message.
  try {
    // The working folder is the target's own folder.
    shell.SaveShellLink(path, target, arguments, RemoveTrailingBackslash(FolderOfPath(target)), HotKey);
  } catch (const ShellLinkError& e) {
    throw IEInstallShellLink(messages::kLinkNotInstalledCode,
                             {Name(), OleErrorText(e.Code, e.what()), static_cast<int>(e.Code)});
  } catch (const IException&) {
    throw;
  } catch (const std::exception& e) {
    throw IEInstallShellLink(messages::kLinkNotInstalled, {Name(), e.what()});
  }
}

// A link in a group of the Programs menu (directly, or through its group).
bool TCustomInstallShellLink::UnderProgramMenu() const {
  DestDirSpecifier* menu = g_shell ? g_shell->ProgramMenu() : nullptr;
  if (!menu) return false;
  if (DestDirType() == menu) return true;
  // A link whose type is its container's destination counts when that container is in the Programs
  // menu, as a main link in the main group is.
  return DestDirType() && DestDirType()->IsContainerDestDir() && Container() && Container()->DestDirType() == menu;
}

void TCustomInstallShellLink::CreateProgramManagerItem() {
  // A link anywhere else gets no Program Manager item, and nothing is raised.
  if (!UnderProgramMenu()) return;
  TProgramManager& pm = Shell().ProgramManager();
  // The group is the last part of the link's folder: a destination ending in "\Programs\My App\"
  // gives "My App".
  const std::string group = Trim(FileNameOfPath(RemoveTrailingBackslash(GetDestDir())));
  if (group.empty()) throw IEInstallShellLink(messages::kLinkNameBlank, {Name()});
  // Creating the group also makes it current, so FindItem and AddItem below work on it.
  pm.CreateGroup(group);
  const std::string itemName = ChangeFileExtension(linkName_, "");
  // An item already listed under the name without its extension goes through ReplaceItem before
  // AddItem runs.
  if (pm.FindItem(itemName) >= 1) pm.ReplaceItem(itemName);
  const std::string arguments = Shell().ExpandMetaVariables(Parameters, *this);
  const std::string target = GetObjectPath();
  const std::string folder = "\"" + RemoveTrailingBackslash(FolderOfPath(target)) + "\"";
  // The command is the quoted target followed by the expanded parameters. The folder is quoted
  // too. No hot key or icon path is passed, and the icon index is 0.
  pm.AddItem("\"" + target + "\" " + arguments, itemName, "", folder, 0, "");
}

void TCustomInstallShellLink::WriteUninstallInfo(const std::string& uninstallKey) {
  AppendToFilesRecord(uninstallKey, LinkPath());
}

// ---- main links --------------------------------------------------------------------------------

TInstallMainLink::TInstallMainLink(TConfiguration* owner) : TCustomInstallShellLink(owner) {
  // A main link can't exist before the main group.
  if (!g_mainGroup) throw IEInstallShellLink(messages::kMainLinkNeedsGroup);
}

void TInstallMainLink::AfterConstruction() {
  TCustomInstallShellLink::AfterConstruction();
  // The base SetContainer is called directly to place the link in the main group.
  TInstallObject::SetContainer(g_mainGroup);
  SetDestDirType(nullptr);
}

void TInstallMainLink::SetContainer(TInstallContainer* container) {
  // Any container other than the main group raises; null is passed on.
  if (container && container != g_mainGroup) throw IEInstallShellLink(messages::kMainLinkGroupContainer);
  TCustomInstallShellLink::SetContainer(container);
  SetDestDirType(nullptr);
}

void TInstallMainLink::SetDestDirType(DestDirSpecifier*) {
  // Whatever is passed, the type becomes the container's destination, so the link lands in the
  // main group's folder.
  TInstallContainer::SetDestDirType(g_shell ? g_shell->ContainerDestDir() : nullptr);
}

// ---- the object link specifier -------------------------------------------------------------------

void TpsObjectLink::Validate(TInstallContainer& object) {
  auto* link = dynamic_cast<TCustomInstallShellLink*>(&object);
  if (!link)
    throw IEPathSpecifier("%s must be a %s to use the %s path specifier",
                          {object.Name(), "TCustomInstallShellLink", "psObjectLink"});
  // The specifier is valid only on a link that already has a target.
  if (!link->ObjectLink())
    throw IEPathSpecifier("Cannot use ddObjectLink for %s unless you assign a value to ObjectLink", {object.Name()});
}

std::string TpsObjectLink::Resolve(TInstallContainer& object) {
  auto* link = dynamic_cast<TCustomInstallShellLink*>(&object);
  TInstallContainer* target = link ? link->ObjectLink() : nullptr;
  // Gives empty text for an object that isn't a link, or a link with no target.
  if (!target) return {};
  // A file target gives its full destination, such as "C:\App\tool.exe"; any other target gives
  // its folder.
  if (TCustomInstallFile* file = target->AsInstallFile()) return RemoveTrailingBackslash(file->FullDestPath());
  return RemoveTrailingBackslash(target->GetDestDir());
}

TpsObjectLink& StandardObjectLink() {
  static TpsObjectLink specifier;
  return specifier;
}

// ---- the uninstaller ---------------------------------------------------------------------------

TUninstallEXE::TUninstallEXE(TConfiguration* owner) : TCustomInstallFile(owner) { SetNet(true); }

TUninstallEXE::~TUninstallEXE() {
  // The current driver, if any, is told that its uninstaller is gone.
  if (InstallDriver* driver = CurrentDriver()) driver->UninstallerRemoved();
}

// A kit that can't be found only means the developer picks the file by hand.
void TUninstallEXE::AfterConstruction() {
  TCustomInstallFile::AfterConstruction();
  // Runs only at design time, and only when the services can name a kit folder. If "uninstall.exe"
  // isn't in that folder, the file stays unset.
  if (!IsDesigning(*this) || !Services().kitDirectory) return;
  std::string kit;
  try {
    kit = RemoveTrailingBackslash(Services().kitDirectory());
  } catch (const std::exception&) {
    return;
  }
  if (kit.empty() || !Services().files->Exists(kit + "\\" + kUninstallerName)) return;
  // The source folder, file name and destination name are set together.
  SetIncludeFromDir(kit);
  SetFileName(kUninstallerName);
  SetDestName(kUninstallerName);
}

// The program's path is quoted: it holds blanks ("Arquivos de programas").
void TUninstallEXE::WriteUninstallInfo(const std::string& uninstallKey) {
  InstallDriver* driver = CurrentDriver();
  if (!driver) throw IEUninstallEXE(messages::kNoInstallForUninstall, {Name()});
  MachineRegistry* registry = Services().registry;
  // Without registry services nothing is written; a refused write raises EIRCannotWriteValue.
  if (!registry) return;
  const std::string product = Trim(driver->ProductName());
  const std::string command = "\"" + AddTrailingBackslash(GetDestDir()) + TargetName() + "\" " + product;
  if (!registry->WriteString(uninstallKey, "DisplayName", product) ||
      !registry->WriteString(uninstallKey, "UninstallString", command))
    throw EIRCannotWriteValue("Could not write the uninstall entry under " + uninstallKey);
}

}  // namespace velk::installer
