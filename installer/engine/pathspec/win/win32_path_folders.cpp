// The machine's folders for the standard specifiers: the database engine's
// registry value and the installer's shell-folder routines.
#include "velk/installer/path_specifiers.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_expand_paths.h"
#include "velk/installer/routines_registry.h"

namespace velk::installer {

namespace {

// Same interface as the registry-reading version, but each folder comes from the installer's
// shared routines; only the database engine value is read directly.
class MachineFolders : public PathFolders {
 public:
  std::string BDEDLLPathValue() override {
    // The empty default makes a missing value read as empty, which sends TpsBDEDLL to its
    // program-files fallback.
    return ReadRegString(hkLocalMachine, "\\Software\\Borland\\Database Engine", "DLLPath", "");
  }
  std::string ProgramFilesDir() override { return GetProgramFilesDir(); }
  std::string CommonFilesDir() override { return GetCommonFilesDir(); }
  std::string DesktopDir() override { return GetDesktopDir(); }
  std::string ProgramsMenuDir() override { return GetProgramsMenuDir(); }
  std::string StartMenuDir() override { return GetStartMenuDir(); }
  std::string StartupDir() override { return GetStartupDir(); }
  std::string SystemDir() override { return GetSystemDir(); }
  std::string WindowsDir() override { return GetWindowsDir(); }
};

}  // namespace

// Built once, on the first call; every caller shares it.
PathFolders& MachinePathFolders() {
  static MachineFolders folders;
  return folders;
}

}  // namespace velk::installer
