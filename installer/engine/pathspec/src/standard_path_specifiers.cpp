// The fourteen standard specifiers: their texts, checks and paths.
#include <string>

#include "velk/installer/path_specifiers.h"

namespace velk::installer {

namespace {

// "%s" in order; the texts here are this file's own.
std::string Fmt(std::string text, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string NoTrailingBackslash(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::string WithTrailingBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

// "C:\..." , "\\server\..." or "\..." : a path that names its own place.
bool IsAbsolute(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string NameOf(ui::Component* component) { return component ? component->Name() : std::string(); }

PathInstallation& RequireInstallation(ui::Component* component) {
  PathInstallation* install = CurrentInstallation();
  if (!install)
    throw IEPathSpecifier(
        Fmt("There is no TInstall component so the path specifier could not be expanded for %s", {NameOf(component)}));
  return *install;
}

// The container of an install object; raises the Part's texts otherwise.
PathContainer& RequireContainer(ui::Component* component, const char* default_name, const char* no_container) {
  auto* client = dynamic_cast<PathClient*>(component);
  if (!client)
    throw IEPathSpecifier(Fmt("%s must be a %s to use the %s path specifier",
                              {NameOf(component), "TInstallObject", default_name}));
  PathContainer* container = client->Container();
  if (!container) throw IEPathSpecifier(Fmt(no_container, {NameOf(component)}));
  return *container;
}

}  // namespace

// ---- texts ---------------------------------------------------------------------
#define VELK_TEXTS(Class, Description, Caption)                      \
  std::string Class::GetDescription() { return Description; }         \
  std::string Class::GetCaption() { return Caption; }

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
  std::string value = folders.BDEDLLPathValue();
  if (value.empty()) value = WithTrailingBackslash(folders.ProgramFilesDir()) + "Borland\\Common Files\\BDE";
  return value.substr(0, value.find(';'));  // as read: a trailing "\" stays
}
std::string TpsCommonFiles::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().CommonFilesDir()); }
std::string TpsDesktopMenu::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().DesktopDir()); }
std::string TpsProgramFiles::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().ProgramFilesDir()); }
std::string TpsProgramMenu::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().ProgramsMenuDir()); }
std::string TpsStartMenu::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().StartMenuDir()); }
std::string TpsStartupMenu::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().StartupDir()); }
std::string TpsSystem::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().SystemDir()); }
std::string TpsWindow::Resolve(ui::Component*) { return NoTrailingBackslash(CurrentPathFolders().WindowsDir()); }

// ---- containers ------------------------------------------------------------------------
void TpsContainerArchiveFile::Validate(ui::Component* component) {
  PathContainer& container = RequireContainer(component, DefaultName(),
                                              "Cannot use ddContainerArchiveFile for %s unless you assign a Container");
  if (!container.IsFileRelated())
    throw IEPathSpecifier(Fmt(
        "Cannot use the ddContainerArchiveFile path specifier for %s because the Container is not a TFileRelated descendant",
        {NameOf(component)}));
}

std::string TpsContainerArchiveFile::Resolve(ui::Component* component) {
  Validate(component);
  return dynamic_cast<PathClient*>(component)->Container()->GetArchivePath();
}

void TpsContainerDestDir::Validate(ui::Component* component) {
  RequireContainer(component, DefaultName(), "Cannot use ddContainerDestDir for %s unless you assign a Container");
}

std::string TpsContainerDestDir::Resolve(ui::Component* component) {
  Validate(component);
  return NoTrailingBackslash(dynamic_cast<PathClient*>(component)->Container()->GetDestDir());
}

std::string TpsContainerDestDir::GetDescriptionFor(ui::Component* component) {
  try {
    Validate(component);
    PathContainer& c = *dynamic_cast<PathClient*>(component)->Container();
    switch (c.ContainerKind()) {
      case PathContainer::kInstall: return "Main installation directory";
      case PathContainer::kGroup: return Fmt("Path of the <%s> group", {c.Description()});
      case PathContainer::kFileContainer: return Fmt("Path of the <%s> directory", {c.Description()});
      case PathContainer::kOther: break;
    }
    return Fmt("Path of the <%s> group", {c.ComponentName()});
  } catch (const std::exception&) {
    return GetDescription();  // a component without a container gets the plain text
  }
}

std::string TpsContainerDestDir::GetCaptionFor(ui::Component* component) {
  try {
    Validate(component);
    PathContainer& c = *dynamic_cast<PathClient*>(component)->Container();
    switch (c.ContainerKind()) {
      case PathContainer::kInstall: return "Main installation directory";
      case PathContainer::kGroup:
      case PathContainer::kFileContainer: return Fmt("<%s>", {c.Description()});
      case PathContainer::kOther: break;
    }
    return Fmt("<%s>", {c.ComponentName()});
  } catch (const std::exception&) {
    return GetDescription();
  }
}

// ---- the installation ---------------------------------------------------------------------
void TpsInstallSource::Validate(ui::Component* component) { RequireInstallation(component); }

std::string TpsInstallSource::Resolve(ui::Component* component) {
  return NoTrailingBackslash(RequireInstallation(component).SourceDir());
}

void TpsMainInstall::Validate(ui::Component* component) {
  PathInstallation& install = RequireInstallation(component);
  if (component && component == install.InstallComponent())
    throw IEPathSpecifier("Cannot use the ddMainInstallDir path specifier for a TInstall component");
}

std::string TpsMainInstall::Resolve(ui::Component* component) {
  Validate(component);
  return NoTrailingBackslash(RequireInstallation(component).DestDir());
}

void TpsMainArchiveFile::Validate(ui::Component* component) { RequireInstallation(component); }

std::string TpsMainArchiveFile::Resolve(ui::Component* component) {
  Validate(component);
  PathInstallation& install = *CurrentInstallation();
  if (install.StartedByLoader()) {
    // The loader's file name, trimmed; a full path is taken as it is.
    const std::string name = Trim(install.SelfExtractingName());
    if (name.empty())
      throw IEInstall(
          "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"");
    return IsAbsolute(name) ? name : WithTrailingBackslash(install.SourceDir()) + name;
  }
  const std::string folder = Trim(ArchiveFolder).empty() ? install.SourceDir() : ArchiveFolder;
  return WithTrailingBackslash(folder) + "files.1";
}

}  // namespace velk::installer
