#pragma once
// The shell folders, read from the registry's "Shell Folders" and
// "CurrentVersion" values (never from the shell's own folder calls, so a
// value set there is what the installer uses), each with its default. A
// folder is joined to a name with one "\"; no result ends with "\".
#include <functional>
#include <optional>
#include <string>

#include "velk/installer/meta_variables.h"

namespace velk::installer {

std::string GetStartMenuDir();     // default: the Windows folder\Startmen
std::string GetProgramsMenuDir();  // default: GetStartMenuDir()\Programs
std::string GetDesktopDir();       // default: the Windows folder\Desktop
std::string GetStartupDir();       // default: the Windows folder\Startup
std::string GetProgramFilesDir();  // default: the current drive\Program Files
std::string GetCommonFilesDir();   // default: the current drive\Program Files\Common Files

// The shell and system folders of this machine for meta variables; %i asks
// the source the driver sets (none: no driver).
class ShellMetaFolders : public MetaFolders {
 public:
  std::string ProgramsMenuDir() const override { return GetProgramsMenuDir(); }
  std::string DesktopDir() const override { return GetDesktopDir(); }
  std::string CommonFilesDir() const override { return GetCommonFilesDir(); }
  std::string StartMenuDir() const override { return GetStartMenuDir(); }
  std::string ProgramFilesDir() const override { return GetProgramFilesDir(); }
  std::string SystemDir() const override;
  std::string WindowsDir() const override;
  std::optional<std::string> InstallDestDir() const override;
};

// Where %i finds the installation's destination folder (set by the driver).
void SetInstallDestDirSource(std::function<std::optional<std::string>()> source);

// The meta variables of a path template, over this machine's folders.
std::string ExpandMetaVariables(std::string_view text, const MetaComponent* component);

}  // namespace velk::installer
