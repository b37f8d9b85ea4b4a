#pragma once
// Expansion of the meta variables of a path template ("%p\Velk" and the
// like) for a component. The folders come from a source the caller gives,
// so the expansion itself needs no Windows.
//   %a  the component's destination folder       %b  the Programs menu
//   %c  its container's destination folder       %d  the desktop
//   %f  Common Files    %m  the Start menu        %p  Program Files
//   %s  the system folder   %w  the Windows folder
//   %i  the installation's destination folder     %%  a percent sign
// Letters count in either case; any other character after "%" vanishes with
// it, and so does a final lone "%". Each folder loses one trailing "\".
#include <optional>
#include <string>
#include <string_view>

namespace velk::installer {

// What a template can name of the component it is expanded for (the install
// objects implement it).
class MetaComponent {
 public:
  virtual ~MetaComponent() = default;
  virtual std::string GetDestDir() const = 0;
  virtual const MetaComponent* Container() const = 0;
};

// Where the folders come from; each is asked only when its letter appears.
class MetaFolders {
 public:
  virtual ~MetaFolders() = default;
  virtual std::string ProgramsMenuDir() const = 0;
  virtual std::string DesktopDir() const = 0;
  virtual std::string CommonFilesDir() const = 0;
  virtual std::string StartMenuDir() const = 0;
  virtual std::string ProgramFilesDir() const = 0;
  virtual std::string SystemDir() const = 0;
  virtual std::string WindowsDir() const = 0;
  // None when there is no installation driver.
  virtual std::optional<std::string> InstallDestDir() const = 0;
};

// Throws EAICannotExpandContainerDirMV (%a or %c without a component, %c
// without a container) and EAICannotExpandInstallDirMV (%i without a
// driver), with translated messages.
std::string ExpandMetaVariables(std::string_view text, const MetaComponent* component, const MetaFolders& folders);

}  // namespace velk::installer
