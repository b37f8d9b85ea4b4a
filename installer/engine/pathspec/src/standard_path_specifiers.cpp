// The fourteen standard specifiers: their texts, checks and paths.
#include <string>

#include "velk/installer/format.h"
#include "velk/installer/path_specifiers.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

// "C:\..." , "\\server\..." or "\..." : a path that names its own place.
bool IsAbsolute(const std::string& path) {
  // Only the first two characters are looked at: a colon in second place, or a leading backslash
  // or slash. So "D:\Setup.exe" and "\\server\share\x.exe" count as absolute and "Setup.exe" does
  // not.
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// A null component gives an empty name, so the error messages below still fill their one %s.
std::string NameOf(ui::Component* component) { return component ? component->Name() : std::string(); }

// Every specifier that needs the running installation goes through here. When none is current it
// raises instead of returning a reference.
PathInstallation& RequireInstallation(ui::Component* component) {
  PathInstallation* install = CurrentInstallation();
  if (!install)
    throw IEPathSpecifier("There is no TInstall component so the path specifier could not be expanded for %s", {NameOf(component)});
  return *install;
}

// The container of an install object; raises when there is none.
PathContainer& RequireContainer(ui::Component* component, const char* default_name, const char* no_container) {
  // A null component also fails this cast, so both cases raise the same message, with default_name
  // naming the specifier.
  auto* client = dynamic_cast<PathClient*>(component);
  if (!client)
    throw IEPathSpecifier("%s must be a %s to use the %s path specifier",
                              {NameOf(component), "TInstallObject", default_name});
  PathContainer* container = client->Container();
  // no_container is a format with exactly one %s, filled with the component's name.
  if (!container) throw IEPathSpecifier(no_container, {NameOf(component)});
  return *container;
}

}  // namespace

// ---- texts ---------------------------------------------------------------------
#define VELK_TEXTS(Class, Description, Caption)                      \
  std::string Class::GetDescription() { return Description; }         \
  std::string Class::GetCaption() { return Caption; }

// Each use defines that class's fixed GetDescription and GetCaption texts. The container
// specifier's GetDescriptionFor and GetCaptionFor fall back to this description when validation
// fails.
VELK_TEXTS(TpsBDEDLL, "Borland Database Engine DLL Path", "BDE DLL")
VELK_TEXTS(TpsCommonFiles, "Path of the common files directory under the program files directory", "Common files")
VELK_TEXTS(TpsContainerArchiveFile, "Path to the archive file of the container", "Container archive file")
VELK_TEXTS(TpsContainerDestDir, "Path of the group (container)", "Path of the group (container)")
VELK_TEXTS(TpsDesktopMenu, "Path of the Desktop", "Desktop")
VELK_TEXTS(TpsInstallSource, "Path from which the user ran the install", "Install source")
VELK_TEXTS(TpsMainInstall, "Main installation directory", "Main install dir")
VELK_TEXTS(TpsMainArchiveFile, "Archive containing most or all non-internet installation files", "Main archive")
VELK_TEXTS(TpsProgramFiles, "Path of the program files directory", "Program files")
VELK_TEXTS(TpsProgramMenu, "Path of the Programs folder under the Start Menu", "Program menu")
VELK_TEXTS(TpsStartMenu, "Path of Start Menu", "Start menu")
VELK_TEXTS(TpsStartupMenu, "Path of the Startup folder in the Programs folder under the Start Menu", "Startup menu")
VELK_TEXTS(TpsSystem, "Path of system directory", "System dir")
VELK_TEXTS(TpsWindow, "Path of the Windows directory", "Windows dir")
#undef VELK_TEXTS

// ---- machine folders -----------------------------------------------------------------
std::string TpsBDEDLL::Resolve(ui::Component*) {
  PathFolders& folders = CurrentPathFolders();
  // The value may list several folders; the first one given counts (a value
  // such as ";C:\BDE" starts with an empty field, which is no folder).
  for (const std::string& field : SplitDelimitedText(folders.BDEDLLPathValue(), ';')) {
    const std::string folder = Trim(field);
    if (!folder.empty()) return folder;  // as read: a trailing "\" stays
  }
  // Reached when the value is missing or every field is blank. For example, a program files folder
  // "C:\Program Files" gives "C:\Program Files\Borland\Common Files\BDE".
  return AddTrailingBackslash(folders.ProgramFilesDir()) + "Borland\\Common Files\\BDE";
}
// These resolvers return the machine folder with any trailing backslash removed, so "C:\Windows\"
// becomes "C:\Windows" and callers add their own separator.
std::string TpsCommonFiles::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().CommonFilesDir()); }
std::string TpsDesktopMenu::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().DesktopDir()); }
std::string TpsProgramFiles::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().ProgramFilesDir()); }
std::string TpsProgramMenu::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().ProgramsMenuDir()); }
std::string TpsStartMenu::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().StartMenuDir()); }
std::string TpsStartupMenu::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().StartupDir()); }
std::string TpsSystem::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().SystemDir()); }
std::string TpsWindow::Resolve(ui::Component*) { return RemoveTrailingBackslash(CurrentPathFolders().WindowsDir()); }

// ---- containers ------------------------------------------------------------------------
void TpsContainerArchiveFile::Validate(ui::Component* component) {
  PathContainer& container = RequireContainer(component, DefaultName(),
                                              "Cannot use ddContainerArchiveFile for %s unless you assign a Container");
  // Only a file-related container has an archive path, so any other kind is refused here, before
  // Resolve asks for one.
  if (!container.IsFileRelated())
    throw IEPathSpecifier(
        "Cannot use the ddContainerArchiveFile path specifier for %s because the Container is not a TFileRelated descendant",
        {NameOf(component)});
}

std::string TpsContainerArchiveFile::Resolve(ui::Component* component) {
  // Validate throws first for a non-client or a missing container, so the cast and Container() on
  // the next line are non-null.
  Validate(component);
  return dynamic_cast<PathClient*>(component)->Container()->GetArchivePath();
}

void TpsContainerDestDir::Validate(ui::Component* component) {
  RequireContainer(component, DefaultName(), "Cannot use ddContainerDestDir for %s unless you assign a Container");
}

std::string TpsContainerDestDir::Resolve(ui::Component* component) {
  Validate(component);
  return RemoveTrailingBackslash(dynamic_cast<PathClient*>(component)->Container()->GetDestDir());
}

// Describes the container by its kind: the installation gets a fixed text, a group or file
// container its own description, and any other kind its component name. If Validate throws, the
// class's plain description is returned instead of an error.
std::string TpsContainerDestDir::GetDescriptionFor(ui::Component* component) {
  try {
    Validate(component);
    PathContainer& c = *dynamic_cast<PathClient*>(component)->Container();
    switch (c.ContainerKind()) {
      case PathContainer::kInstall: return "Main installation directory";
      case PathContainer::kGroup: return Format("Path of the <%s> group", {c.Description()});
      case PathContainer::kFileContainer: return Format("Path of the <%s> directory", {c.Description()});
      case PathContainer::kOther: break;
    }
    return Format("Path of the <%s> group", {c.ComponentName()});
  } catch (const std::exception&) {
    return GetDescription();  // a component without a container gets the plain text
  }
}

// Makes the same choice as GetDescriptionFor, but shorter: group and file containers both show
// "<description>" and other kinds show "<component name>".
std::string TpsContainerDestDir::GetCaptionFor(ui::Component* component) {
  try {
    Validate(component);
    PathContainer& c = *dynamic_cast<PathClient*>(component)->Container();
    switch (c.ContainerKind()) {
      case PathContainer::kInstall: return "Main installation directory";
      case PathContainer::kGroup:
      case PathContainer::kFileContainer: return Format("<%s>", {c.Description()});
      case PathContainer::kOther: break;
    }
    return Format("<%s>", {c.ComponentName()});
  } catch (const std::exception&) {
    return GetDescription();
  }
}

// ---- the installation ---------------------------------------------------------------------
void TpsInstallSource::Validate(ui::Component* component) { RequireInstallation(component); }

std::string TpsInstallSource::Resolve(ui::Component* component) {
  return RemoveTrailingBackslash(RequireInstallation(component).SourceDir());
}

void TpsMainInstall::Validate(ui::Component* component) {
  PathInstallation& install = RequireInstallation(component);
  // Only the component that the installation reports as its own is refused; a null component
  // passes.
  if (component && component == install.InstallComponent())
    throw IEPathSpecifier("Cannot use the ddMainInstallDir path specifier for a TInstall component");
}

std::string TpsMainInstall::Resolve(ui::Component* component) {
  Validate(component);
  return RemoveTrailingBackslash(RequireInstallation(component).DestDir());
}

void TpsMainArchiveFile::Validate(ui::Component* component) { RequireInstallation(component); }

std::string TpsMainArchiveFile::Resolve(ui::Component* component) {
  Validate(component);
  // Validate has already raised when no installation is current, so this pointer is non-null.
  PathInstallation& install = *CurrentInstallation();
  // There are two sources. An install started by the loader names a self-extracting file;
  // otherwise the archive is the fixed name "files.1" in a folder.
  if (install.StartedByLoader()) {
    // The loader's file name, trimmed; a full path is taken as it is.
    const std::string name = Trim(install.SelfExtractingName());
    if (name.empty())
      throw IEInstall(
          "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"");
    // A relative name is joined to the source folder: source "D:\Setup" and name "Setup.exe" give
    // "D:\Setup\Setup.exe".
    return IsAbsolute(name) ? name : AddTrailingBackslash(install.SourceDir()) + name;
  }
  // A blank or all-space ArchiveFolder falls back to the source folder. A non-blank one is used as
  // given, untrimmed, so "E:\Data" yields "E:\Data\files.1".
  const std::string folder = Trim(ArchiveFolder).empty() ? install.SourceDir() : ArchiveFolder;
  return AddTrailingBackslash(folder) + "files.1";
}

}  // namespace velk::installer
